#pragma once
// A label in a UI element's rect: DejaVu Sans (bold when asked) at fontSize canvas units per em,
// so it grows and shrinks with the canvas and with scale tweens. Long text wraps between words
// to the rect's width; the block then sits in the rect as `alignment` says (its horizontal part
// also lines the lines up with one another). Text may run out of the rect at the top or bottom.
// An outline draws the text first in outlineColor around itself, which keeps white labels
// readable over bright game art. A text too long to draw (TextCache::kMaxDrawnBytes) shows its
// beginning, with a warning.
#include <cstddef>
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  /// Canvas units per em.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  /// Break lines to fit the rect's width.
  bool wrap = true;
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.8f};
  /// How far the outline reaches out, in canvas units.
  float outlineWidth = 1.5f;

  static void Reflect(TypeBuilder<Text>& t);
  void Draw(UiPainter& painter, const UiElement& element) override;

  /// The pixel size text is drawn at for an element (its font size through canvas and scale).
  int PixelSize(const UiElement& element) const;

 private:
  size_t cutWarned_ = 0;  // the last text too long to draw that the log was told about
  // The colour of the last drawing: a text drawn twice running in one colour is drawn from a
  // picture in that colour, one whose colour moves from a white picture tinted.
  Color lastTint_{-1, -1, -1, -1};
};

}  // namespace engine
