#pragma once
// Moves a page's camera along with a scrolling page container, so world objects drawn behind the
// page slide with it. A scene control calls CameraPosUpdate whenever the container scrolls.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CameraScroller : public engine::Component {
 public:
  /// The scrolling container in the page layout.
  engine::Handle<engine::RectTransform> container;
  /// World units per layout unit of scrolling.
  float distance = 0.01046083f;

  /// The container's anchored x at which the camera sits at world x = 0.
  static constexpr float kHomeAnchoredX = -4740;

  static void Reflect(engine::TypeBuilder<CameraScroller>& t);

  /// Puts the camera at the x that matches the container's scroll position.
  void CameraPosUpdate();
};

}  // namespace game
