#include "game/level/ImageTimer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/level/GameManager.h"
#include "game/level/SoccerBallMan.h"

namespace game {
namespace {

// From full, twenty steps empty the ring: 2.7 s, well inside the ball's 6 s of flight.
constexpr double kStepSeconds = 0.135;
constexpr float kStepFill = 0.05f;

}  // namespace

void ImageTimer::Reflect(engine::TypeBuilder<ImageTimer>& t) {
  t.Field("FillTimer", &ImageTimer::FillTimer);
}

// Deactivation drops the sequence, so every activation starts one fresh countdown.
void ImageTimer::OnEnable() { StartSequence(Countdown()); }

void ImageTimer::Update() {
  // The ball's figure lives for a whole level, so the one found last answers nearly every frame;
  // the search over every object (a tenth of a frame's work in a level of a few hundred objects)
  // runs only once it is gone. Found once, it was not being created, so the checks here are the
  // search's own.
  const SoccerBallMan* known = ballMan_.Get();
  if (known && known->enabled() && !known->object().destroyed() &&
      known->object().activeInHierarchy())
    return;
  ballMan_ = world().FindObjectOfType<SoccerBallMan>();
  if (ballMan_) return;
  GameManager* level = GameManager::Instance.Get();
  if (level && level->TimerImage) level->TimerImage->SetActive(false);
}

engine::Task ImageTimer::Countdown() {
  for (;;) {
    co_await engine::Wait(kStepSeconds);
    engine::UiImage* ring = FillTimer ? FillTimer->GetComponent<engine::UiImage>() : nullptr;
    // The ring is never refilled: a later throw's countdown goes on from here.
    if (ring) ring->fillAmount = std::max(0.0f, ring->fillAmount - kStepFill);
  }
}

}  // namespace game
