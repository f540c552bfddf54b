#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor(ScreenSize screen) const {
  // A reference size of zero would divide by zero: such a canvas is drawn pixel for pixel.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float byWidth = std::log2(std::max(screen.width, 1) / referenceResolution.x);
  float byHeight = std::log2(std::max(screen.height, 1) / referenceResolution.y);
  return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size(ScreenSize screen) const {
  float factor = ScaleFactor(screen);
  return {float(screen.width) / factor, float(screen.height) / factor};
}

}  // namespace engine
