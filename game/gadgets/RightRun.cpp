#include "game/gadgets/RightRun.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void RightRun::Reflect(engine::TypeBuilder<RightRun>& t) {
  t.Field("slowDownTime", &RightRun::slowDownTime);
}

void RightRun::Update() {
  const float step = kBaseSpeed * slowDownTime * static_cast<float>(world().time().deltaTime());
  if (step == 0) return;
  // The object's own axis in world terms (its turn, not its scale), as a level designer sees it.
  engine::Transform& t = transform();
  MoveInWorld(t, heading_.Turn({0, -1.0f * step}, t.rotation()));
}

}  // namespace game
