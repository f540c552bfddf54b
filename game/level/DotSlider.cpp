/*
 * Spawns dots as a chain of sequences: each LoadDotSlider run makes one dot, waits, then starts
 * its successor. ForwardDots reads and sets the shared alreadyTouch flag.
 */
#include "game/level/DotSlider.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/level/ForwardDots.h"

namespace game {

bool DotSlider::alreadyTouch = false;

namespace {

// A flag left true would make every ForwardDots ignore the ball, so a state reset clears it.
const bool kStaticReset = [] {
  engine::StaticState::OnReset([] { DotSlider::alreadyTouch = false; });
  return true;
}();

}  // namespace

void DotSlider::Reflect(engine::TypeBuilder<DotSlider>& t) {
  t.Operation("LoadDotSlider", &DotSlider::LoadDotSlider);
}

void DotSlider::Start() { StartSequence(LoadDotSlider()); }

engine::Task DotSlider::LoadDotSlider() {
  co_await engine::Wait(0);
  if (engine::Object* dot = world().Instantiate("dot", transform().position())) {
    // The dot's life runs here, on the slider, not on the dot.
    if (auto* forward = dot->GetComponent<ForwardDots>()) StartSequence(forward->DestroyMe());
  }
  co_await engine::Wait(kSpawnInterval);
  StartSequence(LoadDotSlider());
}

}  // namespace game
