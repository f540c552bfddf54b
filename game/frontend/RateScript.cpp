#include "game/frontend/RateScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"

namespace game {

engine::Handle<RateScript> RateScript::instance;

namespace {

const bool kInstanceReset = [] {
  engine::StaticState::OnReset([] { RateScript::instance.Reset(); });
  return true;
}();

// Far enough below any screen layout that the pop-up starts out of sight.
constexpr float kSlideFromY = -1500;
constexpr double kSlideSeconds = 0.5;
// Four and five stars are worth a visit to the store; fewer just close the prompt.
constexpr int kGoodRating = 4;

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void RateScript::Reflect(engine::TypeBuilder<RateScript>& t) {
  t.Field("rateBg", &RateScript::rateBg);
  t.Field("ratePopUp", &RateScript::ratePopUp);
  t.Field("stars", &RateScript::stars);
  t.Field("urlToOpen", &RateScript::urlToOpen);
  t.Operation("ShowRate", &RateScript::ShowRate);
  t.Operation("RateGame", &RateScript::RateGame);
  t.Operation("OnSubmitRating", &RateScript::OnSubmitRating);
  t.Operation("CloseRate", &RateScript::CloseRate);
}

void RateScript::Start() { instance = this; }

void RateScript::ShowRate() {
  // The page waits inactive in the level so it takes no presses; the pop-up and its backdrop
  // live under it, so it has to come up with them or they would stay hidden.
  object().SetActive(true);
  SetActive(rateBg, true);
  SetActive(ratePopUp, true);
  if (engine::Object* popUp = ratePopUp.Get()) {
    engine::Vec3 from = popUp->transform().localPosition;
    from.y = kSlideFromY;
    engine::Tween::MoveFrom(*popUp, from, kSlideSeconds, 0, engine::EaseType::EaseOutExpo, true);
  }
}

void RateScript::RateGame(int rateCount) {
  for (const auto& star : stars) SetActive(star, false);
  engine::Log::Info("rateCount" + std::to_string(rateCount));
  // A star button numbered past the row lights the whole row, never beyond it.
  const int shown = std::min(rateCount, static_cast<int>(stars.size()));
  if (shown < rateCount)
    engine::Log::Warning("rating of " + std::to_string(rateCount) + " with only " +
                         std::to_string(stars.size()) + " stars");
  for (int i = 0; i < shown; ++i) {
    engine::Log::Info(std::to_string(i));
    SetActive(stars[static_cast<size_t>(i)], true);
  }
  rating_ = rateCount;
}

void RateScript::OnSubmitRating() {
  if (rating_ < kGoodRating) {
    CloseRate();
    return;
  }
  // The prompt stays up: a player back from the store closes it themselves.
  engine::Application::OpenURL(urlToOpen);
}

void RateScript::CloseRate() {
  SetActive(rateBg, false);
  SetActive(ratePopUp, false);
}

}  // namespace game
