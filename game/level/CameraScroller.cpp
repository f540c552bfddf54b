#include "game/level/CameraScroller.h"

#include "engine/core/Object.h"

namespace game {

void CameraScroller::Reflect(engine::TypeBuilder<CameraScroller>& t) {
  t.Field("container", &CameraScroller::container);
  t.Field("distance", &CameraScroller::distance);
  t.Operation("CameraPosUpdate", &CameraScroller::CameraPosUpdate);
}

void CameraScroller::CameraPosUpdate() {
  engine::RectTransform* rect = container.Get();
  if (!rect) return;
  engine::Vec3 p = transform().position();
  // Scrolling the container left (a smaller anchored x) moves the camera right. Only x follows
  // the scroll: the camera keeps its height, so a page camera set above y = 0 stays there however
  // often the container moves, instead of jumping to the mirrored height on every other call.
  p.x = distance * (kHomeAnchoredX - rect->anchoredPosition.x);
  transform().SetPosition(p);
}

}  // namespace game
