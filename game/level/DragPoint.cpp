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
    camera_.Reset();  // each press asks afresh which camera is the main one
    if (engine::Camera* camera = MainCamera())
      screenPoint = camera->WorldToScreenPoint(transform().position());
    FollowPointer(pointer, false);
    ++count;
  }
  if (count > 0) FollowPointer(pointer, true);
  if (input.pointerReleased()) count = 0;
}

void DragPoint::FollowPointer(engine::Vec2 pointer, bool flattenZ) {
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  // Under the finger, no offset: the launcher measures the finger's travel, not where the press
  // landed.
  engine::Vec3 at = camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
  // Under the finger as the world lay when the press went down.
  const engine::Vec3 cameraMoved = camera->transform().position() - cameraAtPress_;
  at.x -= cameraMoved.x;
  at.y -= cameraMoved.y;
  if (flattenZ) at.z = 0;
  transform().SetPosition(at);
}

engine::Camera* DragPoint::MainCamera() {
  engine::Camera* held = camera_.Get();
  if (held && held->isActiveAndEnabled() && held->object().tag == "MainCamera") return held;
  engine::Camera* found = engine::Camera::Main(world());
  // A press, or another camera taking over: the world under the finger is measured from here.
  if (found != held || !found)
    cameraAtPress_ = found ? found->transform().position() : engine::Vec3{};
  camera_ = found;
  return found;
}

}  // namespace game
