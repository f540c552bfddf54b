/*
 * Gives the rest of the game one component through which to request ads, and holds the settings
 * those requests depend on. A call goes through Forward, which finds the current AdmobManager and
 * invokes the matching member on it; no result comes back this way. In the other direction the
 * manager calls UnitId when it loads an ad or creates a banner view, so a change of useTestAds
 * takes effect from the next one. Start publishes the component through instance, which is what
 * Present hands out.
 */
#include "game/ads/AdController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/ads/AdmobManager.h"

namespace game {

engine::Handle<AdController> AdController::instance;

namespace {

// The constant exists for its initialiser, which registers the hook during static initialisation;
// a static reset then empties the handle, so no facade from a previous run is found.
const bool kStaticReset = [] {
  engine::StaticState::OnReset([] { AdController::instance.Reset(); });
  return true;
}();

// A request made while no manager is present is dropped, not kept for later.
void Forward(void (AdmobManager::*operation)()) {
  // The member pointer lets one presence check serve every request. The manager is looked up
  // afresh on each call, so one that replaced another is picked up without rebinding.
  if (AdmobManager* manager = AdmobManager::Present()) (manager->*operation)();
}

// The strings, not the member names, are what stored data has to match, so a renamed key needs the
// data changed with it.
void ReflectUnitIds(engine::TypeBuilder<AdController>& t) {
  t.Field("appOpenId", &AdController::appOpenId);
  t.Field("adMobInterstitialId", &AdController::adMobInterstitialId);
  t.Field("adMobRewardedInterstitialId", &AdController::adMobRewardedInterstitialId);
  t.Field("adMobBannerId", &AdController::adMobBannerId);
  t.Field("adMobMediumBannerId", &AdController::adMobMediumBannerId);
  t.Field("adMobAdaptiveBannerId", &AdController::adMobAdaptiveBannerId);
  t.Field("adMobTopRightBannerId", &AdController::adMobTopRightBannerId);
  t.Field("adMobCollapsibleBannerId", &AdController::adMobCollapsibleBannerId);
  t.Field("adMobRewardId", &AdController::adMobRewardId);
  t.Field("nativeAdId", &AdController::nativeAdId);
  t.Field("useTestAds", &AdController::useTestAds);
  t.Field("appOpenTestId", &AdController::appOpenTestId);
  t.Field("adMobInterstitialTestId", &AdController::adMobInterstitialTestId);
  t.Field("adMobRewardedInterstitialTestId", &AdController::adMobRewardedInterstitialTestId);
  t.Field("adMobBannerTestId", &AdController::adMobBannerTestId);
  t.Field("adMobMediumBannerTestId", &AdController::adMobMediumBannerTestId);
  t.Field("adMobAdaptiveBannerTestId", &AdController::adMobAdaptiveBannerTestId);
  t.Field("adMobTopRightBannerTestId", &AdController::adMobTopRightBannerTestId);
  t.Field("adMobCollapsibleBannerTestId", &AdController::adMobCollapsibleBannerTestId);
  t.Field("adMobRewardTestId", &AdController::adMobRewardTestId);
  t.Field("nativeAdTestId", &AdController::nativeAdTestId);
  t.Field("rewardType", &AdController::rewardType);
}

void ReflectOperations(engine::TypeBuilder<AdController>& t) {
  t.Operation("LoadInterstitialAd", &AdController::LoadInterstitialAd);
  t.Operation("ShowInterstitialAd", &AdController::ShowInterstitialAd);
  // The spelling is part of the operation's name, so anything that refers to it must be spelled
  // the same way.
  t.Operation("LoadRewardlAd", &AdController::LoadRewardlAd);
  t.Operation("ShowRewardAd", &AdController::ShowRewardAd);
  t.Operation("LoadRewardedInterstitialAd", &AdController::LoadRewardedInterstitialAd);
  t.Operation("ShowRewardedInterstitialAd", &AdController::ShowRewardedInterstitialAd);
  t.Operation("RequestAppOpen", &AdController::RequestAppOpen);
  t.Operation("ShowAppOpen", &AdController::ShowAppOpen);
  t.Operation("LoadBannerAd", &AdController::LoadBannerAd);
  t.Operation("ShowBannerAd", &AdController::ShowBannerAd);
  t.Operation("HideBannerAd", &AdController::HideBannerAd);
  t.Operation("DestroyBannerAd", &AdController::DestroyBannerAd);
  t.Operation("LoadMediumBannerAd", &AdController::LoadMediumBannerAd);
  t.Operation("ShowMediumBannerAd", &AdController::ShowMediumBannerAd);
  t.Operation("HideMediumBannerAd", &AdController::HideMediumBannerAd);
  t.Operation("DestroyMediumBannerAd", &AdController::DestroyMediumBannerAd);
  t.Operation("ShowTopRightBannerAd", &AdController::ShowTopRightBannerAd);
  t.Operation("HideTopRightBannerAd", &AdController::HideTopRightBannerAd);
  t.Operation("LoadAdaptiveBannerAd", &AdController::LoadAdaptiveBannerAd);
  t.Operation("HideAdaptiveBannerAd", &AdController::HideAdaptiveBannerAd);
  t.Operation("DestroyAdaptiveBannerAd", &AdController::DestroyAdaptiveBannerAd);
  t.Operation("LoadCollapsibleBannerAd", &AdController::LoadCollapsibleBannerAd);
}

}  // namespace

void AdController::Reflect(engine::TypeBuilder<AdController>& t) {
  ReflectUnitIds(t);
  ReflectOperations(t);
}

AdController* AdController::Present() {
  // A handle can still resolve while its object is already marked destroyed, so both tests are
  // needed before the pointer is given out.
  AdController* facade = instance.Get();
  return facade && !facade->object().destroyed() ? facade : nullptr;
}

// No guard against a second facade: the later one takes over and the earlier stays alive.
void AdController::Start() {
  instance = this;
  world().DontDestroyOnLoad(object());
}

void AdController::OnApplicationPause(bool paused) {
  // Only the return to the foreground asks for an ad; whether one appears is decided in the
  // manager, which checks its showing flags and the ad's expiry.
  if (!paused) ShowAppOpenAd();
  engine::Log::Info(std::string("On Application Pause ") + (paused ? "True" : "False"));
}

const std::string& AdController::UnitId(AdFormat format) const {
  // The return type is spelled out because the lambda would otherwise deduce a plain std::string,
  // and UnitId would return a reference to a temporary. As written the reference points at a field
  // of this component, so copy it if it must outlive the component or a change of that field.
  auto pick = [this](const std::string& live, const std::string& test) -> const std::string& {
    return useTestAds ? test : live;
  };
  switch (format) {
    case AdFormat::AppOpen:
      return pick(appOpenId, appOpenTestId);
    case AdFormat::Interstitial:
      return pick(adMobInterstitialId, adMobInterstitialTestId);
    case AdFormat::RewardedInterstitial:
      return pick(adMobRewardedInterstitialId, adMobRewardedInterstitialTestId);
    case AdFormat::Rewarded:
      return pick(adMobRewardId, adMobRewardTestId);
    case AdFormat::Banner:
      return pick(adMobBannerId, adMobBannerTestId);
    case AdFormat::MediumBanner:
      return pick(adMobMediumBannerId, adMobMediumBannerTestId);
    case AdFormat::AdaptiveBanner:
      return pick(adMobAdaptiveBannerId, adMobAdaptiveBannerTestId);
    case AdFormat::TopRightBanner:
      return pick(adMobTopRightBannerId, adMobTopRightBannerTestId);
    case AdFormat::CollapsibleBanner:
      return pick(adMobCollapsibleBannerId, adMobCollapsibleBannerTestId);
    // Native leaves the switch for the return below, which also covers a value outside the
    // enumerators, so every path returns a string.
    case AdFormat::Native:
      break;
  }
  return pick(nativeAdId, nativeAdTestId);
}

void AdController::LoadInterstitialAd() { Forward(&AdmobManager::LoadInterstitialAd); }
void AdController::ShowInterstitialAd() { Forward(&AdmobManager::ShowInterstitialAd); }
void AdController::LoadRewardlAd() { Forward(&AdmobManager::LoadRewardAd); }

void AdController::ShowRewardAd(int count) {
  // The manager's ShowRewardAd takes no argument, so this field is where the count remains
  // readable.
  rewardType = count;
  Forward(&AdmobManager::ShowRewardAd);
}

void AdController::LoadRewardedInterstitialAd() {
  Forward(&AdmobManager::LoadRewardedInterstitialAd);
}
void AdController::ShowRewardedInterstitialAd() {
  Forward(&AdmobManager::ShowRewardedInterstitialAd);
}
void AdController::RequestAppOpen() { Forward(&AdmobManager::LoadAppOpenAd); }
// The named operation and the resume callback share one private path, so both obey the same
// conditions in the manager.
void AdController::ShowAppOpen() { ShowAppOpenAd(); }
void AdController::ShowAppOpenAd() { Forward(&AdmobManager::ShowAppOpenAd); }
void AdController::LoadBannerAd() { Forward(&AdmobManager::LoadBannerAd); }
// Goes to ShowBanner, not ShowBannerAd: the former is queued and loads a banner when none exists,
// while the latter shows nothing without a view.
void AdController::ShowBannerAd() { Forward(&AdmobManager::ShowBanner); }
void AdController::HideBannerAd() { Forward(&AdmobManager::HideBannerAd); }
void AdController::DestroyBannerAd() { Forward(&AdmobManager::DestroyBannerAd); }
void AdController::LoadMediumBannerAd() { Forward(&AdmobManager::LoadMediumBannerAd); }
void AdController::ShowMediumBannerAd() { Forward(&AdmobManager::ShowMediumBanner); }
void AdController::HideMediumBannerAd() { Forward(&AdmobManager::HideMediumBannerAd); }
void AdController::DestroyMediumBannerAd() { Forward(&AdmobManager::DestroyMediumBannerAd); }
// This banner has no load request of its own here; the first show creates and loads it.
void AdController::ShowTopRightBannerAd() { Forward(&AdmobManager::ShowTopRightBanner); }
void AdController::HideTopRightBannerAd() { Forward(&AdmobManager::HideTopRightBannerAd); }
// Each call builds a new view, unlike LoadBannerAd, which keeps an existing view and requests
// another ad for it.
void AdController::LoadAdaptiveBannerAd() { Forward(&AdmobManager::RequestAdaptiveBanner); }
void AdController::HideAdaptiveBannerAd() { Forward(&AdmobManager::HideAdaptiveBanner); }
void AdController::DestroyAdaptiveBannerAd() { Forward(&AdmobManager::DestroyAdaptiveBanner); }
void AdController::LoadCollapsibleBannerAd() { Forward(&AdmobManager::LoadCollapsiveBannerAd); }

// Kept for a control that may want to leave for the first scene after the intro; nothing calls
// it today.
void AdController::LoadSceneWithDelay() { world().scenes().LoadScene(1); }

}  // namespace game
