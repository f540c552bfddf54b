/*
 * Adds each frame's share of the turn to the local rotation: a 0.05 s frame adds 1 degree.
 */
#include "game/gadgets/RotateWith360.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void RotateWith360::Reflect(engine::TypeBuilder<RotateWith360>&) {}

void RotateWith360::Update() {
  transform().localRotation += kSpeed * static_cast<float>(world().time().deltaTime());
}

}  // namespace game
