#pragma once
// The root of a UI tree, drawn over every camera's picture. Its layout is made for a reference
// resolution (the 1280 x 800 design screen) and scaled to the real screen by one factor for both
// axes, so nothing is ever stretched:
//
//   factor = 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), matchWidthOrHeight)
//
// matchWidthOrHeight 0 follows the width, 1 the height, and the default 0.5 takes the geometric
// mean of the two ratios: on a wider or narrower screen than the design one, the UI neither
// overflows the short side badly nor shrinks to fit the long one. The canvas then spans the
// screen divided by that factor, in canvas units: elements anchored to the corners stay in the
// corners whatever the aspect.
//
// Canvases are drawn in order of sortingOrder (lower first), and a canvas under another canvas
// is laid out and drawn as part of the outer one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Canvas : public Component {
 public:
  /// The size the layout is made for, in canvas units.
  Vec2 referenceResolution{1280, 800};
  /// 0 scales with the width, 1 with the height; in between blends the two (see above).
  float matchWidthOrHeight = 0.5f;
  /// Draw order between canvases: higher is drawn later, over lower ones.
  int sortingOrder = 0;

  static void Reflect(TypeBuilder<Canvas>& t);

  /// Screen pixels per canvas unit on a screen of that size.
  float ScaleFactor(ScreenSize screen) const;
  /// The canvas's extent in canvas units on a screen of that size.
  Vec2 Size(ScreenSize screen) const;
};

}  // namespace engine
