#pragma once

#include <string>

#include "tools/assetgen/Shape.h"

namespace assetgen {

/// Our own rounded stroke lettering: digits, '+', 'x' and the capitals of the game's name.
/// `height` is the cap height in pixels, `weight` the stroke radius in pixels.
struct TextStyle {
  float height = 40;
  float weight = 5;
  /// Gap between letters as a fraction of the height.
  float spacing = 0.2f;
  /// Horizontal stretch of the letters; heavy strokes need wider letters to keep their holes.
  float widen = 1;
};

/// The filled outline of a line of text with its top-left corner at `origin`; unknown
/// characters leave a gap.
Shape TextShape(const std::string& text, Vec2 origin, const TextStyle& style);
/// The width in pixels that TextShape covers, strokes included.
float TextWidth(const std::string& text, const TextStyle& style);

}  // namespace assetgen
