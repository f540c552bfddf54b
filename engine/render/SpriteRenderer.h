#pragma once
// Draws a sprite in the world at its object's position, rotation and scale. Its size is the
// sprite's pixels / pixelsPerUnit times the object's scale (a negative scale mirrors it, like a
// flip). Level art can also tile the picture over an area (grounds, backgrounds) or nine-slice
// it with the sprite's border (panels that stretch without stretching their edges).
#include <array>

#include "engine/core/NamedEnum.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

inline constexpr std::array<EnumName<SpriteDrawMode>, 3> kSpriteDrawModeNames{{
    {"Simple", SpriteDrawMode::Simple},
    {"Sliced", SpriteDrawMode::Sliced},
    {"Tiled", SpriteDrawMode::Tiled},
}};
template <>
struct FieldTraits<SpriteDrawMode> : NamedEnumTraits<SpriteDrawMode, kSpriteDrawModeNames> {};

class SpriteRenderer : public Renderer {
 public:
  /// May be swapped at any time (glow pictures, frame animations); nothing is drawn without one.
  SpritePtr sprite;
  /// Tint multiplied into the picture, with its alpha.
  Color color;
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Sliced and Tiled: the area covered, in the object's units (scaled by the object's scale);
  /// [0, 0] means the sprite's own size.
  Vec2 size{0, 0};
  /// Tiled: the size of one copy of the picture in the object's units; [0, 0] means the sprite's
  /// own size.
  Vec2 tileSize{0, 0};

  static void Reflect(TypeBuilder<SpriteRenderer>& t);
  void Draw(DrawContext& context) override;

  /// Width and height the sprite covers in world units (0 without a sprite).
  Vec2 WorldSize() const;
};

}  // namespace engine
