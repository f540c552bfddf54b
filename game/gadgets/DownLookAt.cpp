/*
 * Resets the world rotation every frame, writing only when it is not already 0.
 */
#include "game/gadgets/DownLookAt.h"

#include "engine/core/Object.h"

namespace game {

void DownLookAt::Reflect(engine::TypeBuilder<DownLookAt>&) {}

void DownLookAt::Update() {
  engine::Transform& t = transform();
  if (t.rotation() != 0) t.SetRotation(0);
}

}  // namespace game
