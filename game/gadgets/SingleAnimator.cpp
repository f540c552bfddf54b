#include "game/gadgets/SingleAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

void SingleAnimator::Reflect(engine::TypeBuilder<SingleAnimator>& t) {
  t.Field("theMat", &SingleAnimator::theMat);
  t.Field("thisRenderer", &SingleAnimator::thisRenderer);
  t.Field("shouldCallByOther", &SingleAnimator::shouldCallByOther);
  t.Operation("StartAnimation", &SingleAnimator::StartAnimation);
}

void SingleAnimator::Start() {
  if (!shouldCallByOther) StartAnimation();
}

void SingleAnimator::StartAnimation() {
  // The launcher tells both figures; only the one on the pitch should kick.
  if (!object().activeInHierarchy()) return;
  StartSequence(StartAnimationByTime());
}

engine::Task SingleAnimator::StartAnimationByTime() {
  // Begin on the next frame, so the frame the ball is released still shows the aiming stance.
  co_await engine::Wait(0);
  for (size_t i = 1; i < theMat.size(); ++i) {
    // Looked up each frame: the renderer may have gone with its object mid-kick.
    if (engine::Renderer* renderer = thisRenderer.Get()) renderer->material = theMat[i];
    co_await engine::Wait(0.01);
  }
  engine::Log::Info("Completed");
}

}  // namespace game
