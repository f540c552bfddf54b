/*
 * Turns the object in Update while a sequence that restarts itself flips the sign of speed, the
 * one value the two share.
 */
#include "game/gadgets/PendulumHalf.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/gadgets/GameTimeWait.h"

namespace game {

void PendulumHalf::Reflect(engine::TypeBuilder<PendulumHalf>& t) {
  t.Field("isHalfRot", &PendulumHalf::isHalfRot);
  t.Field("waitFor", &PendulumHalf::waitFor);
  t.Field("speed", &PendulumHalf::speed);
}

void PendulumHalf::Start() {
  // Read only here: changing isHalfRot later neither starts nor stops the flipping.
  if (isHalfRot) StartSequence(MinusMultipler());
}

void PendulumHalf::Update() {
  transform().localRotation += speed * static_cast<float>(world().time().deltaTime());
}

engine::Task PendulumHalf::MinusMultipler() {
  // Even a waitFor of 0 waits for a later frame, so the restart below cannot loop within one
  // frame.
  auto leg = WaitGameTime(world().time(), waitFor);
  co_await std::move(leg);
  speed = -speed;
  StartSequence(MinusMultipler());
}

}  // namespace game
