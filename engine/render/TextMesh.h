#pragma once
// Text standing in the world (scores on a result board, labels on picked objects). One em of the
// font is fontSize × characterSize / 10 world units tall at scale 1: fontSize 10 at characterSize
// 1 is one unit. The text is rasterised at the size it has on screen, so it stays sharp however
// the camera is zoomed. The anchor says which point of the text block sits on the object.
// A text too long to draw (TextCache::kMaxDrawnBytes) shows its beginning, with a warning.
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/NamedEnum.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class FontStyle { Normal, Bold };

inline constexpr std::array<EnumName<TextAnchor>, 9> kTextAnchorNames{{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};
inline constexpr std::array<EnumName<TextAlignment>, 3> kTextAlignmentNames{{
    {"Left", TextAlignment::Left},
    {"Center", TextAlignment::Center},
    {"Right", TextAlignment::Right},
}};
inline constexpr std::array<EnumName<FontStyle>, 2> kFontStyleNames{{
    {"Normal", FontStyle::Normal},
    {"Bold", FontStyle::Bold},
}};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor, kTextAnchorNames> {};
template <>
struct FieldTraits<TextAlignment> : NamedEnumTraits<TextAlignment, kTextAlignmentNames> {};
template <>
struct FieldTraits<FontStyle> : NamedEnumTraits<FontStyle, kFontStyleNames> {};

class TextMesh : public Renderer {
 public:
  /// Font size used when fontSize is 0.
  static constexpr int kDefaultFontSize = 13;

  std::string text;
  int fontSize = 0;
  float characterSize = 1;
  Color color;
  TextAnchor anchor = TextAnchor::UpperLeft;
  /// How the lines of a text with "\n" line up with one another.
  TextAlignment alignment = TextAlignment::Left;
  FontStyle fontStyle = FontStyle::Normal;

  static void Reflect(TypeBuilder<TextMesh>& t);
  void Draw(DrawContext& context) override;

  /// Height of one em in world units, the object's scale included.
  float EmHeight() const;
  /// The fraction of the text block's width and height, from its bottom left, on the object.
  static Vec2 AnchorPoint(TextAnchor anchor);

 private:
  size_t cutWarned_ = 0;  // the last text too long to draw that the log was told about
};

}  // namespace engine
