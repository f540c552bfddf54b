/*
 * Plays the object's Animation component when the object starts; if it has none, Start does
 * nothing and logs nothing.
 */
#include "game/gadgets/StartAnimator.h"

#include "engine/core/Object.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"

namespace game {

void StartAnimator::Reflect(engine::TypeBuilder<StartAnimator>&) {}

void StartAnimator::Start() {
  if (auto* animation = object().GetComponent<engine::Animation>()) animation->Play();
}

engine::Task StartAnimator::startItNow() {
  co_await engine::Wait(1);
  if (auto* animator = object().GetComponent<engine::Animator>()) animator->SetEnabled(true);
}

}  // namespace game
