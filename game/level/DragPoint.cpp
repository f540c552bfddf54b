#include "game/level/DragPoint.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

void DragPoint::Reflect(engine::TypeBuilder<DragPoint>& t) {
  t.Field("screenPoint", &DragPoint::screenPoint);
  t.Field("count", &DragPoint::count);
}

void DragPoint::Update() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  const engine::Vec2 pointer = input.pointerPosition();
  if (input.pointerWentDown()) {
    if (engine::Camera* camera = engine::Camera::Main(world()))
      screenPoint = camera->WorldToScreenPoint(transform().position());
    FollowPointer(pointer, false);
    ++count;
  }
  if (count > 0) FollowPointer(pointer, true);
  if (input.pointerReleased()) count = 0;
}

void DragPoint::FollowPointer(engine::Vec2 pointer, bool flattenZ) {
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return;
  // Exactly under the finger, no offset: the launcher measures the finger's travel, not where
  // the press landed.
  engine::Vec3 at = camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
  if (flattenZ) at.z = 0;
  transform().SetPosition(at);
}

}  // namespace game
