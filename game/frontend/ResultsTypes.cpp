/*
 * Registers the result page types and gives both result pages their staggered entrance and their
 * ad calls. The ad helpers look up the AdController afresh at every call and do nothing when there
 * is none, so pages can call them unconditionally.
 */
#include "game/frontend/ResultsTypes.h"

#include "engine/tween/Tween.h"
#include "game/ads/AdController.h"
#include "game/frontend/LevelCompleteScript.h"
#include "game/frontend/LevelFailScript.h"
#include "game/frontend/RateScript.h"

namespace game {
namespace {

constexpr double kGrowSeconds = 0.5;
constexpr double kFirstDelay = 0.1;
constexpr double kDelayStep = 0.1;

void ScaleIn(const engine::Handle<engine::Object>& part, double delay) {
  engine::Object* object = part.Get();
  if (!object) return;
  // Flat page art keeps its depth scale: only x and y grow from nothing.
  const engine::Vec3 from{0, 0, object->transform().localScale.z};
  engine::Tween::ScaleFrom(*object, from, kGrowSeconds, delay, engine::EaseType::Linear);
}

}  // namespace

void RegisterResultsTypes(engine::TypeRegistry& registry) {
  registry.Register<LevelCompleteScript>("LevelCompleteScript");
  registry.Register<LevelFailScript>("LevelFailScript");
  registry.Register<RateScript>("RateScript");
}

void ScaleInResultParts(engine::Handle<engine::Object> title, engine::Handle<engine::Object> frame,
                        engine::Handle<engine::Object> home, engine::Handle<engine::Object> ls,
                        engine::Handle<engine::Object> next) {
  double delay = kFirstDelay;
  // Delays run 0.1, 0.2, 0.3, 0.4 and 0.5 s, so with 0.5 s of growth the last part is done at 1.0
  // s, ahead of the ads at kResultAdDelay (1.2 s). The delay advances for an empty part too:
  // without a frame, home still starts at 0.3 s.
  for (const auto* part : {&title, &frame, &home, &ls, &next}) {
    ScaleIn(*part, delay);
    delay += kDelayStep;
  }
}

void HideTopBanner() {
  if (AdController* ads = AdController::Present()) ads->HideBannerAd();
}

void ShowResultAds() {
  if (AdController* ads = AdController::Present()) {
    ads->ShowInterstitialAd();
    ads->ShowMediumBannerAd();
  }
}

void HideMediumBanner() {
  if (AdController* ads = AdController::Present()) ads->HideMediumBannerAd();
}

}  // namespace game
