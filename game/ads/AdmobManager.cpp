/*
 * Drives the ads SDK for the game: starts it, asks for consent, and holds at most one ad object or
 * banner view for each format. Start leads to InitializeAds, whose completion queues the first
 * loads; from then on the close and failure events of interstitial, rewarded and app-open ads
 * schedule the next load. Load callbacks hold a handle instead of a pointer, so they may arrive
 * after the manager is gone. Work given to Enqueue runs later and so looks at the held ad again.
 * The two showing flags link the formats by holding back app-open ads.
 */
#include "game/ads/AdmobManager.h"

#include <cstdio>
#include <utility>

#include "engine/adsdk/AdsSystem.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Button.h"
#include "game/ads/AdController.h"
#include "game/ads/CallBacksController.h"

namespace game {

namespace ads = engine::ads;
using engine::Log;

// Points at the manager that started last; a later Start overwrites it without touching the
// earlier manager.
engine::Handle<AdmobManager> AdmobManager::instance;
// Three states: empty means not started or failed, false means initialisation is under way, true
// means it finished. InitializeAds proceeds only from the empty state.
std::optional<bool> AdmobManager::_isInitialized;
// The clock is a replaceable function, so the app-open expiry can be driven by a chosen time
// instead of real waiting.
std::function<AdmobManager::Clock::time_point()> AdmobManager::now = [] {
  return Clock::now();
};

namespace {

// Runs its initialiser for the side effect of registering the hook. The reset clears the
// initialisation state too; if it stayed true, the next run would skip InitializeAds and with it
// the first loads.
const bool kStaticReset = [] {
  engine::StaticState::OnReset([] {
    AdmobManager::instance.Reset();
    AdmobManager::_isInitialized.reset();
    AdmobManager::now = [] { return AdmobManager::Clock::now(); };
  });
  return true;
}();

// A missing response becomes an empty string, so log lines can append the result without a check
// of their own.
std::string ResponseText(const std::optional<ads::ResponseInfo>& info) {
  return info ? info->ToString() : std::string();
}

std::string Paid(const char* what, const ads::AdValue& value) {
  return std::string(what) + " paid " + std::to_string(value.value) + " " + value.currencyCode +
         ".";
}

// A reward's amount as a person writes it: 10, 2.5.
std::string Amount(double amount) {
  // Fifteen significant digits hide binary rounding noise, and %g drops trailing zeros, so 10.0
  // prints as 10. The longest result, with sign, point and exponent, is 22 characters and fits the
  // buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", amount);
  return text;
}

// The response text of the view a kind holds now (empty when it holds none or has no response).
std::string ViewResponse(const std::shared_ptr<ads::BannerView>& view) {
  return view ? ResponseText(view->GetResponseInfo()) : std::string();
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The match is exact and case-sensitive: "EEA" and "NotEEA" select a region, while anything else,
// such as "eea" or an empty name, selects Disabled.
ads::DebugGeography GeographyNamed(const std::string& name) {
  if (name == "EEA") return ads::DebugGeography::EEA;
  if (name == "NotEEA") return ads::DebugGeography::NotEEA;
  return ads::DebugGeography::Disabled;
}

}  // namespace

void AdmobManager::Reflect(engine::TypeBuilder<AdmobManager>& t) {
  t.Field("adController", &AdmobManager::adController);
  t.Field("_privacyButton", &AdmobManager::_privacyButton);
  t.Field("testDeviceIds", &AdmobManager::testDeviceIds);
  t.Field("consentDebugGeography", &AdmobManager::consentDebugGeography);
  t.Field("consentTestDeviceHashedIds", &AdmobManager::consentTestDeviceHashedIds);
  t.Field("tagForUnderAgeOfConsent", &AdmobManager::tagForUnderAgeOfConsent);
  // The showing flags, so a dump of a run shows whether app-open ads are held back.
  t.Field("isInterstitialIsShowing", &AdmobManager::isInterstitialIsShowing);
  t.Field("isRewardAdIsShowing", &AdmobManager::isRewardAdIsShowing);

  // Reached by name: the delayed follow-ups, and controls bound in scene data.
  t.Operation("ShowPrivacyOptionsForm", &AdmobManager::ShowPrivacyOptionsForm);
  // The close and failure handlers pass this string to Invoke, so the name here and the names
  // there have to change together. The same holds for LoadRewardAd, IsInterstitialShown and
  // IsRewardShown.
  t.Operation("LoadInterstitialAd", &AdmobManager::LoadInterstitialAd);
  t.Operation("ShowInterstitialAd", &AdmobManager::ShowInterstitialAd);
  t.Operation("DestroyInterstitialAd", &AdmobManager::DestroyInterstitialAd);
  t.Operation("LoadRewardAd", &AdmobManager::LoadRewardAd);
  t.Operation("ShowRewardAd", &AdmobManager::ShowRewardAd);
  t.Operation("DestroyRewardAd", &AdmobManager::DestroyRewardAd);
  t.Operation("LoadRewardedInterstitialAd", &AdmobManager::LoadRewardedInterstitialAd);
  t.Operation("ShowRewardedInterstitialAd", &AdmobManager::ShowRewardedInterstitialAd);
  t.Operation("DestroyRewardedInterstitialAd", &AdmobManager::DestroyRewardedInterstitialAd);
  t.Operation("LoadAppOpenAd", &AdmobManager::LoadAppOpenAd);
  t.Operation("ShowAppOpenAd", &AdmobManager::ShowAppOpenAd);
  t.Operation("DestroyAppOpenAd", &AdmobManager::DestroyAppOpenAd);
  t.Operation("IsInterstitialShown", &AdmobManager::IsInterstitialShown);
  t.Operation("IsRewardShown", &AdmobManager::IsRewardShown);
  t.Operation("LoadBannerAd", &AdmobManager::LoadBannerAd);
  t.Operation("ShowBanner", &AdmobManager::ShowBanner);
  t.Operation("ShowBannerAd", &AdmobManager::ShowBannerAd);
  t.Operation("HideBannerAd", &AdmobManager::HideBannerAd);
  t.Operation("DestroyBannerAd", &AdmobManager::DestroyBannerAd);
  t.Operation("LoadMediumBannerAd", &AdmobManager::LoadMediumBannerAd);
  t.Operation("ShowMediumBanner", &AdmobManager::ShowMediumBanner);
  t.Operation("ShowMediumBannerAd", &AdmobManager::ShowMediumBannerAd);
  t.Operation("HideMediumBannerAd", &AdmobManager::HideMediumBannerAd);
  t.Operation("DestroyMediumBannerAd", &AdmobManager::DestroyMediumBannerAd);
  t.Operation("LoadTopRightBannerAd", &AdmobManager::LoadTopRightBannerAd);
  t.Operation("ShowTopRightBanner", &AdmobManager::ShowTopRightBanner);
  t.Operation("ShowTopRightBannerAd", &AdmobManager::ShowTopRightBannerAd);
  t.Operation("HideTopRightBannerAd", &AdmobManager::HideTopRightBannerAd);
  t.Operation("DestroyTopRightBannerAd", &AdmobManager::DestroyTopRightBannerAd);
  t.Operation("RequestAdaptiveBanner", &AdmobManager::RequestAdaptiveBanner);
  t.Operation("HideAdaptiveBanner", &AdmobManager::HideAdaptiveBanner);
  t.Operation("DestroyAdaptiveBanner", &AdmobManager::DestroyAdaptiveBanner);
  t.Operation("LoadCollapsiveBannerAd", &AdmobManager::LoadCollapsiveBannerAd);
}

// Rejects a manager whose object is marked destroyed even while the handle still resolves, so the
// facade does not start ad work on an object that is going away.
AdmobManager* AdmobManager::Present() {
  AdmobManager* manager = instance.Get();
  return manager && !manager->object().destroyed() ? manager : nullptr;
}

// ---- dispatch ----------------------------------------------------------------------------------

void AdmobManager::Enqueue(std::function<void(AdmobManager&)> action) {
  // The queue can outlive this component, so the action is stored with a handle and given the
  // manager as an argument. If the manager is gone when its turn comes, the action is dropped.
  engine::Handle<AdmobManager> self(this);
  ads::MainThreadDispatcher::Enqueue([self, action = std::move(action)] {
    if (AdmobManager* manager = self.Get()) action(*manager);
  });
}

// ---- start-up, initialisation and consent --------------------------------------------------------

void AdmobManager::Start() {
  // Set before the SDK check below, so Present finds the manager even in a world that has no ads
  // system.
  instance = this;
  // A world without the ads SDK (the level tools, tests of other parts) has no network to start.
  if (!world().GetSystem<ads::AdsSystem>()) return;
  // Before anything else reaches the SDK: every callback from here on comes on the main thread.
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  // Goes after the main-thread switch above because initialisation itself reports through a
  // callback.
  InitializeAds();
  // Consent is asked side by side with initialisation; ads never wait for its answer.
  RequestConsentInfo();
}

// Starts the SDK once per process state, not once per manager: a second manager that starts while
// the first call is pending sees false and returns, and one that starts after success sees true
// and returns. Only the manager that made the call gets the initial loads queued.
void AdmobManager::InitializeAds() {
  if (_isInitialized.has_value()) return;
  // Set before Initialize is called, so the pending state is already visible if another manager
  // starts before the callback arrives.
  _isInitialized = false;
  Log::Info("Initializing the Mobile Ads SDK.");
  engine::Handle<AdmobManager> self(this);
  // Captures the handle by value and not this, because the answer can come after a scene change
  // has destroyed the manager. A null status stands for failure in both branches below.
  ads::MobileAds::Initialize([self](std::shared_ptr<const ads::InitializationStatus> status) {
    // The process-wide state must move on even if this manager is gone by now.
    if (AdmobManager* manager = self.Get())
      manager->OnInitializationComplete(std::move(status));
    else
      _isInitialized = status ? std::optional<bool>(true) : std::nullopt;
  });
}

void AdmobManager::OnInitializationComplete(
    std::shared_ptr<const ads::InitializationStatus> status) {
  // Queued first, whatever the outcome: the first loads run next frame, after the test devices
  // below are in force, and a failed start still lets each format report its own result.
  Enqueue([](AdmobManager& m) { m.RequestInitialAds(); });
  // Failure returns the state to empty, so a manager that starts later tries again. The loads
  // queued above still run, but the test device list is not sent.
  if (!status) {
    Log::Error("Mobile Ads SDK initialization failed.");
    _isInitialized.reset();
    return;
  }
  // Logs each adapter separately, because the overall start can complete while individual adapters
  // are in different states.
  for (const auto& [name, adapter] : status->getAdapterStatusMap())
    Log::Info("Adapter " + name + " is " + ads::AdapterStateName(adapter.initializationState));
  _isInitialized = true;
  AddTestDevicesList();
  Log::Info("Mobile Ads SDK initialization complete: " + status->ToString());
}

// Preloads three formats so that a first show request can find an ad waiting. Banners and rewarded
// interstitials are left out and load when they are asked for.
void AdmobManager::RequestInitialAds() {
  Log::Info("Mobile Ads SDK initialization finished. Requesting ads.");
  LoadInterstitialAd();
  LoadRewardAd();
  LoadAppOpenAd();
}

void AdmobManager::AddTestDevicesList() {
  // Built from defaults on each call, so a setting made elsewhere through another
  // RequestConfiguration is not carried over here.
  ads::RequestConfiguration configuration;
  configuration.testDeviceIds = testDeviceIds;
  ads::MobileAds::SetRequestConfiguration(std::move(configuration));
}

// Gathers the consent settings from the reflected fields at the moment of the request, so values
// changed before ShowPrivacyOptionsForm are used by its new request.
ads::ConsentRequestParameters AdmobManager::ConsentParameters() const {
  ads::ConsentRequestParameters parameters;
  parameters.consentDebugSettings.debugGeography = GeographyNamed(consentDebugGeography);
  parameters.consentDebugSettings.testDeviceHashedIds = consentTestDeviceHashedIds;
  parameters.tagForUnderAgeOfConsent = tagForUnderAgeOfConsent;
  return parameters;
}

// The consent answers touch nothing of the manager, so they need no live-manager check.
void AdmobManager::RequestConsentInfo() {
  ads::ConsentInformation::Update(ConsentParameters(),
                                  [](std::optional<ads::FormError> error) {
                                    OnConsentInfoUpdated(std::move(error));
                                  });
}

// Second step of the consent chain. An error ends it here, with no form and no retry; otherwise
// the SDK decides whether a form is needed, and only a form error is logged.
void AdmobManager::OnConsentInfoUpdated(std::optional<ads::FormError> error) {
  if (error) {
    Log::Error(error->ToString());
    return;
  }
  ads::ConsentForm::LoadAndShowConsentFormIfRequired([](std::optional<ads::FormError> formError) {
    if (formError) Log::Error(formError->ToString());
  });
}

void AdmobManager::ShowPrivacyOptionsForm() {
  Log::Info("Showing privacy options form.");
  // The stored consent state is cleared before the new request; without this an earlier answer
  // would still count and the form might not be required again.
  ads::ConsentInformation::Reset();
  RequestConsentInfo();
}

// ---- interstitial -------------------------------------------------------------------------------

namespace {

// The facade's unit identifier for a format, or nothing (with a log error) when the scene never
// pointed the manager at a facade.
std::optional<std::string> UnitIdOf(const engine::Handle<AdController>& facade, AdFormat format) {
  // Returns a copy, so the identifier stays valid even if the facade changes or goes away during
  // the load.
  if (const AdController* f = facade.Get()) return f->UnitId(format);
  Log::Error("AdmobManager: no adController is set, so no ad can be requested.");
  return std::nullopt;
}

}  // namespace

// Replaces the held interstitial. The identifier is fetched first, so a missing facade leaves the
// current ad untouched; then the old ad is destroyed and the request goes out. Until the callback
// stores a new ad none is held, and ShowInterstitialAd takes its not-ready branch.
void AdmobManager::LoadInterstitialAd() {
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::Interstitial);
  if (!unit) return;
  if (_interstitialAd) DestroyInterstitialAd();
  Log::Info("Loading interstitial ad.");
  engine::Handle<AdmobManager> self(this);
  ads::InterstitialAd::Load(
      *unit, ads::AdRequest{},
      [self](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::LoadAdError> error) {
        // The load may finish after the manager is gone; the result is then ignored, and no events
        // are registered on it.
        AdmobManager* m = self.Get();
        if (!m) return;
        // Tested before the ad, so a callback that carries an error is treated as a failure
        // whatever else it holds. The last branch covers the case where both are empty.
        if (error) {
          // The error becomes text now and the lambda owns that string, since the queued action
          // runs after this callback's arguments are gone.
          m->Enqueue([text = error->ToString()](AdmobManager&) {
            Log::Error("Interstitial ad failed to load an ad with error : " + text);
          });
        } else if (ad) {
          Log::Info("Interstitial ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
          // Stored here without the queue, so the ad counts as loaded as soon as the callback
          // returns. Events are registered per ad object, which is why every successful load does
          // it again.
          m->_interstitialAd = ad;
          m->RegisterInterstitialEvents(*ad);
        } else {
          m->Enqueue([](AdmobManager&) {
            Log::Error(
                "Unexpected error: Interstitial load event fired with null ad and null error.");
          });
        }
      });
}

// Decides at once but acts from the queue. When no ad is ready the call turns into a load and the
// wish to show is not remembered, so the caller has to ask again once an ad is in.
void AdmobManager::ShowInterstitialAd() {
  if (isInterstitialAdLoaded()) {
    Enqueue([](AdmobManager& m) {
      Log::Info("calling interstitial ad.");
      // Read again here: the ad held a frame ago may have been replaced or let go since.
      if (!m._interstitialAd) return;
      m._interstitialAd->Show();
      // From here on ShowAppOpenAd returns early, until IsInterstitialShown clears the flag.
      m.isInterstitialIsShowing = true;
    });
  } else {
    Enqueue([](AdmobManager& m) {
      Log::Error("Interstitial ad is not ready yet.");
      m.LoadInterstitialAd();
    });
  }
}

void AdmobManager::DestroyInterstitialAd() {
  if (!_interstitialAd) return;
  Log::Info("Destroying interstitial ad.");
  // Destroy tells the SDK to let go of the ad; reset then drops the pointer, so the loaded test
  // turns false and a second call does nothing.
  _interstitialAd->Destroy();
  _interstitialAd.reset();
}

// Holding an ad is not enough: one that was already shown can still be held, and CanShowAd tells
// the two cases apart.
bool AdmobManager::isInterstitialAdLoaded() const {
  return _interstitialAd && _interstitialAd->CanShowAd();
}

void AdmobManager::LogInterstitialResponseInfo() const {
  if (_interstitialAd) Log::Info(ResponseText(_interstitialAd->GetResponseInfo()));
}

// Clears the flag; despite the name it answers no question. It is the delayed follow-up that the
// close handler invokes by name.
void AdmobManager::IsInterstitialShown() { isInterstitialIsShowing = false; }

// Attaches the handlers for one loaded ad. They receive the manager as an argument instead of
// capturing it; most only log, while close and failure also schedule the next load.
void AdmobManager::RegisterInterstitialEvents(ads::InterstitialAd& ad) {
  ad.OnAdPaid += Queued<ads::AdValue>(
      [](AdmobManager&, ads::AdValue value) { Log::Info(Paid("Interstitial ad", value)); });
  ad.OnAdImpressionRecorded +=
      Queued<>([](AdmobManager&) { Log::Info("Interstitial ad recorded an impression."); });
  ad.OnAdClicked += Queued<>([](AdmobManager&) { Log::Info("Interstitial ad was clicked."); });
  ad.OnAdFullScreenContentOpened +=
      Queued<>([](AdmobManager&) { Log::Info("Interstitial ad full screen content opened."); });
  ad.OnAdFullScreenContentClosed += Queued<>([](AdmobManager& m) {
    Log::Info("Interstitial ad full screen content closed.");
    // If the ad closes at second 0, the reload starts at second 1 and the flag clears at second 2.
    m.Invoke("LoadInterstitialAd", 1);
    // The flag outlives the close by a second more, so the return to the game that closing an
    // ad can look like never brings up an app-open ad on top of it.
    m.Invoke("IsInterstitialShown", 2);
  });
  ad.OnAdFullScreenContentFailed += Queued<ads::AdError>([](AdmobManager& m, ads::AdError error) {
    Log::Error("Interstitial ad failed to open full screen content with error : " +
               error.ToString());
    // A failed show waits 5 seconds before the reload, against 1 after a normal close, so repeated
    // failures do not turn into rapid requests.
    m.Invoke("LoadInterstitialAd", 5);
  });
}

// ---- rewarded ad --------------------------------------------------------------------------------

void AdmobManager::LoadRewardAd() {
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::Rewarded);
  if (!unit) return;
  // Runs only once a unit identifier is known. Destroying first means there is no rewarded ad to
  // show while the new one loads.
  if (_rewardedAd) DestroyRewardAd();
  Log::Info("Loading rewarded ad.");
  engine::Handle<AdmobManager> self(this);
  ads::RewardedAd::Load(
      *unit, ads::AdRequest{},
      [self](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::LoadAdError> error) {
        // Same order as for the interstitial: manager gone, then error, then ad, then neither.
        // Only the third case changes what the manager holds.
        AdmobManager* m = self.Get();
        if (!m) return;
        if (error) {
          m->Enqueue([text = error->ToString()](AdmobManager&) {
            Log::Error("Rewarded ad failed to load an ad with error : " + text);
          });
        } else if (ad) {
          Log::Info("Rewarded ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
          m->_rewardedAd = ad;
          m->RegisterRewardEvents(*ad);
        } else {
          m->Enqueue([](AdmobManager&) {
            Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
          });
        }
      });
}

// Unlike ShowInterstitialAd, this shows within the call itself, so the readiness test still holds
// when Show is reached and needs no repeat. When it fails, the reload is queued and the show
// request is dropped.
void AdmobManager::ShowRewardAd() {
  if (!isRewardLoaded()) {
    Log::Error("Rewarded ad is not ready yet.");
    Enqueue([](AdmobManager& m) { m.LoadRewardAd(); });
    return;
  }
  Log::Info("Showing rewarded ad.");
  // Raised before Show, so a pause and resume caused by the ad opening already finds app-open ads
  // held back.
  isRewardAdIsShowing = true;
  // Runs when the reward is granted, which is a separate event from the ad closing. The amount and
  // type are only logged: the receiver gets a plain notice, and none is sent when no
  // CallBacksController is set.
  _rewardedAd->Show(Queued<ads::Reward>([](AdmobManager&, ads::Reward reward) {
    Log::Info("Rewarded ad granted a reward: " + Amount(reward.amount) + " " + reward.type);
    Log::Info("***rewarded successfully...");
    if (CallBacksController* receiver = CallBacksController::instance.Get())
      receiver->CallBackVideoWatched();
  }));
}

void AdmobManager::DestroyRewardAd() {
  if (!_rewardedAd) return;
  Log::Info("Destroying rewarded ad.");
  _rewardedAd->Destroy();
  _rewardedAd.reset();
}

bool AdmobManager::isRewardLoaded() const { return _rewardedAd && _rewardedAd->CanShowAd(); }

void AdmobManager::LogRewardResponseInfo() const {
  if (_rewardedAd) Log::Info(ResponseText(_rewardedAd->GetResponseInfo()));
}

// Lowers the flag and returns nothing; the close handler below invokes it by name.
void AdmobManager::IsRewardShown() { isRewardAdIsShowing = false; }

void AdmobManager::RegisterRewardEvents(ads::RewardedAd& ad) {
  ad.OnAdPaid += Queued<ads::AdValue>(
      [](AdmobManager&, ads::AdValue value) { Log::Info(Paid("Rewarded ad", value)); });
  ad.OnAdImpressionRecorded +=
      Queued<>([](AdmobManager&) { Log::Info("Rewarded ad recorded an impression."); });
  ad.OnAdClicked += Queued<>([](AdmobManager&) { Log::Info("Rewarded ad was clicked."); });
  ad.OnAdFullScreenContentOpened +=
      Queued<>([](AdmobManager&) { Log::Info("Rewarded ad full screen content opened."); });
  ad.OnAdFullScreenContentClosed += Queued<>([](AdmobManager& m) {
    Log::Info("Rewarded ad full screen content closed.");
    // Both follow-ups are due after 1 second, whereas the interstitial keeps its flag for 2.
    m.Invoke("LoadRewardAd", 1);
    m.Invoke("IsRewardShown", 1);
  });
  // The ad that failed stays held until the delayed load destroys and replaces it.
  ad.OnAdFullScreenContentFailed += Queued<ads::AdError>([](AdmobManager& m, ads::AdError error) {
    Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
    m.Invoke("LoadRewardAd", 5);
  });
}

// ---- rewarded interstitial ------------------------------------------------------------------------
// Nothing of this format waits for the queue: the SDK already calls on the main thread.

void AdmobManager::LoadRewardedInterstitialAd() {
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::RewardedInterstitial);
  if (!unit) return;
  if (_rewardedInterstitialAd) DestroyRewardedInterstitialAd();
  Log::Info("Loading rewarded interstitial ad.");
  engine::Handle<AdmobManager> self(this);
  ads::RewardedInterstitialAd::Load(
      *unit, ads::AdRequest{},
      [self](std::shared_ptr<ads::RewardedInterstitialAd> ad,
             std::optional<ads::LoadAdError> error) {
        // The only use of the manager here is to store the ad and attach its events, so nothing is
        // logged if it has gone.
        AdmobManager* m = self.Get();
        if (!m) return;
        if (error) {
          Log::Error("Rewarded interstitial ad failed to load an ad with error : " +
                     error->ToString());
        } else if (ad) {
          Log::Info("Rewarded interstitial ad loaded with response : " +
                    ResponseText(ad->GetResponseInfo()));
          m->_rewardedInterstitialAd = ad;
          m->RegisterRewardedInterstitialEvents(*ad);
        } else {
          Log::Error(
              "Unexpected error: Rewarded interstitial load event fired with null ad and null "
              "error.");
        }
      });
}

// Logs and stops when nothing is ready; unlike the other two show methods for full-screen rewards
// and interstitials, it starts no load, so LoadRewardedInterstitialAd must have been called
// beforehand.
void AdmobManager::ShowRewardedInterstitialAd() {
  if (!_rewardedInterstitialAd || !_rewardedInterstitialAd->CanShowAd()) {
    Log::Error("Rewarded interstitial ad is not ready yet.");
    return;
  }
  // The reward is written to the log and goes no further; CallBacksController is not told. No
  // showing flag is raised either, so this format does not hold back app-open ads.
  _rewardedInterstitialAd->Show([](ads::Reward reward) {
    Log::Info("Rewarded interstitial ad rewarded : " + Amount(reward.amount));
  });
}

void AdmobManager::DestroyRewardedInterstitialAd() {
  if (!_rewardedInterstitialAd) return;
  Log::Info("Destroying rewarded interstitial ad.");
  _rewardedInterstitialAd->Destroy();
  _rewardedInterstitialAd.reset();
}

void AdmobManager::LogResponseRewardedInterstitialInfo() const {
  if (_rewardedInterstitialAd) Log::Info(ResponseText(_rewardedInterstitialAd->GetResponseInfo()));
}

// These handlers need nothing from the manager and so capture nothing. Close and failure do not
// reload: the next ad comes from another explicit load.
void AdmobManager::RegisterRewardedInterstitialEvents(ads::RewardedInterstitialAd& ad) {
  ad.OnAdPaid += [](ads::AdValue value) { Log::Info(Paid("Rewarded interstitial ad", value)); };
  ad.OnAdImpressionRecorded += [] {
    Log::Info("Rewarded interstitial ad recorded an impression.");
  };
  ad.OnAdClicked += [] { Log::Info("Rewarded interstitial ad was clicked."); };
  ad.OnAdFullScreenContentOpened += [] {
    Log::Info("Rewarded interstitial ad full screen content opened.");
  };
  ad.OnAdFullScreenContentClosed += [] {
    Log::Info("Rewarded interstitial ad full screen content closed.");
  };
  ad.OnAdFullScreenContentFailed += [](ads::AdError error) {
    Log::Error("Rewarded interstitial ad failed to open full screen content with error : " +
               error.ToString());
  };
}

// ---- app-open ad --------------------------------------------------------------------------------

void AdmobManager::LoadAppOpenAd() {
  // Fetched first, so that without a facade the ad already held stays usable.
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::AppOpen);
  if (!unit) return;
  Log::Info("app open id " + *unit);
  if (_appOpenAd) DestroyAppOpenAd();
  Log::Info("Loading app open ad.");
  engine::Handle<AdmobManager> self(this);
  ads::AppOpenAd::Load(
      *unit, ads::Orientation::Landscape, ads::AdRequest{},
      [self](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::LoadAdError> error) {
        AdmobManager* m = self.Get();
        if (!m) return;
        if (error) {
          Log::Error("App open ad failed to load an ad with error : " + error->ToString());
        } else if (!ad) {
          Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
        } else {
          Log::Info("App open ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
          m->_appOpenAd = ad;
          // The lifetime counts from the arrival of the ad, not from the request, so a slow load
          // does not shorten it.
          m->_expireTime = now() + m->TIMEOUT;
          m->RegisterAppOpenEvents(*ad);
        }
      });
}

// Called on every return to the game as well as on request, so it must be able to decline. The
// flags are logged first to explain a refusal, since the early return below writes nothing itself.
void AdmobManager::ShowAppOpenAd() {
  Log::Info(std::string("isInterstitialIsShowing ") + TrueFalse(isInterstitialIsShowing));
  Log::Info(std::string("isRewardAdIsShowing ") + TrueFalse(isRewardAdIsShowing));
  // Coming back from an interstitial or a rewarded ad is not a return worth another ad.
  if (isInterstitialIsShowing || isRewardAdIsShowing) return;
  // An ad that arrived at time T is accepted strictly before T + TIMEOUT. The failing branch only
  // logs; it does not ask for a fresh ad.
  if (_appOpenAd && _appOpenAd->CanShowAd() && now() < _expireTime) {
    Enqueue([](AdmobManager& m) {
      Log::Info("Showing app open ad.");
      // The pointer is tested again because a load may have let the ad go between the check and
      // this queued step. The expiry is not tested a second time.
      if (m._appOpenAd) m._appOpenAd->Show();
    });
  } else {
    // An expired ad stays held until the next load replaces it.
    Log::Error("App open ad is not ready yet.");
  }
}

void AdmobManager::DestroyAppOpenAd() {
  if (!_appOpenAd) return;
  Log::Info("Destroying app open ad.");
  _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void AdmobManager::LogResponseInfo() const {
  if (_appOpenAd) Log::Info(ResponseText(_appOpenAd->GetResponseInfo()));
}

// Handlers that only log capture nothing, while the two that reload are wrapped in AtOnce to be
// given the manager.
void AdmobManager::RegisterAppOpenEvents(ads::AppOpenAd& ad) {
  ad.OnAdPaid += [](ads::AdValue value) { Log::Info(Paid("App open ad", value)); };
  ad.OnAdImpressionRecorded += [] { Log::Info("App open ad recorded an impression."); };
  ad.OnAdClicked += [] { Log::Info("App open ad was clicked."); };
  ad.OnAdFullScreenContentOpened += [] { Log::Info("App open ad full screen content opened."); };
  ad.OnAdFullScreenContentClosed += AtOnce<>([](AdmobManager& m) {
    Log::Info("App open ad full screen content closed.");
    // Loading destroys the held ad, which is the one raising this event, so the reload goes
    // through the queue and runs after the handler has returned.
    m.Enqueue([](AdmobManager& later) { later.LoadAppOpenAd(); });
  });
  ad.OnAdFullScreenContentFailed += AtOnce<ads::AdError>([](AdmobManager& m, ads::AdError error) {
    Log::Error("App open ad failed to open full screen content with error : " + error.ToString());
    // A failed show reloads through the queue as well, without the 5 second wait the interstitial
    // and rewarded ads use.
    m.Enqueue([](AdmobManager& later) { later.LoadAppOpenAd(); });
  });
}

// ---- top banner ---------------------------------------------------------------------------------

void AdmobManager::CreateBannerView() {
  // Without an identifier no view is made and _bannerView stays as it was, which LoadBannerAd
  // checks for after the call.
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::Banner);
  if (!unit) return;
  Log::Info("Creating banner view.");
  if (_bannerView) DestroyBannerAd();
  _bannerView = ads::BannerView::Create(*unit, ads::AdSize::Banner(), ads::AdPosition::Top);
  // Handlers go on before LoadBannerAd requests an ad, so the outcome of the first load is not
  // missed. Creating the view requests nothing by itself.
  RegisterBannerEvents(*_bannerView);
  Log::Info("Banner view created.");
}

// Creates the view on first use and keeps it afterwards: a second call requests another ad for the
// same view instead of building a new one.
void AdmobManager::LoadBannerAd() {
  if (!_bannerView) CreateBannerView();
  // Still null when CreateBannerView found no facade; the error is already logged by then.
  if (!_bannerView) return;
  Log::Info("Loading banner ad.");
  _bannerView->LoadAd(ads::AdRequest{});
}

void AdmobManager::ShowBanner() {
  Enqueue([](AdmobManager& m) {
    // A new view shows itself once its first ad is in.
    if (!m._bannerView) {
      // The queued step looks at the view when it runs, so a banner destroyed after the request is
      // simply created and loaded anew.
      m.LoadBannerAd();
      return;
    }
    Log::Info("Showing banner view.");
    m._bannerView->Show();
  });
}

// Immediate counterpart of ShowBanner: it acts within the call and creates nothing when there is
// no view.
void AdmobManager::ShowBannerAd() {
  Log::Info("Showing banner view.");
  if (!_bannerView) return;
  Log::Info("Showing banner view.");
  _bannerView->Show();
}

// Keeps the view alive, so a later show can bring it back without another load. DestroyBannerAd
// gives it up, and the next ShowBanner starts from creation.
void AdmobManager::HideBannerAd() {
  if (!_bannerView) return;
  Log::Info("Hiding banner view.");
  _bannerView->Hide();
}

void AdmobManager::DestroyBannerAd() {
  if (!_bannerView) return;
  Log::Info("Destroying banner view.");
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdmobManager::LogBannerResponseInfo() const {
  if (!_bannerView) return;
  if (auto info = _bannerView->GetResponseInfo()) Log::Info(info->ToString());
}

void AdmobManager::RegisterBannerEvents(ads::BannerView& view) {
  // The response is read from the view held when the handler runs. If the banner was destroyed in
  // between, ViewResponse yields an empty string instead of failing.
  view.OnBannerAdLoaded += Queued<>([](AdmobManager& m) {
    Log::Info("Banner view loaded an ad with response : " + ViewResponse(m._bannerView));
  });
  view.OnBannerAdLoadFailed +=
      Queued<ads::LoadAdError>([](AdmobManager&, ads::LoadAdError error) {
        Log::Error("Banner view failed to load an ad with error : " + error.ToString());
      });
  view.OnAdPaid += Queued<ads::AdValue>(
      [](AdmobManager&, ads::AdValue value) { Log::Info(Paid("Banner view", value)); });
  view.OnAdImpressionRecorded +=
      Queued<>([](AdmobManager&) { Log::Info("Banner view recorded an impression."); });
  view.OnAdClicked += Queued<>([](AdmobManager&) { Log::Info("Banner view was clicked."); });
  view.OnAdFullScreenContentOpened +=
      Queued<>([](AdmobManager&) { Log::Info("Banner view full screen content opened."); });
  view.OnAdFullScreenContentClosed +=
      Queued<>([](AdmobManager&) { Log::Info("Banner view full screen content closed."); });
}

// ---- medium banner ------------------------------------------------------------------------------

void AdmobManager::CreateMediumBannerView() {
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::MediumBanner);
  if (!unit) return;
  Log::Info("Creating banner view.");
  if (_mediumBannerView) DestroyMediumBannerAd();
  // Its size and corner differ from the top banner's, and it has a field of its own, so both can
  // exist at once and be hidden or destroyed separately.
  _mediumBannerView = ads::BannerView::Create(*unit, ads::AdSize::MediumRectangle(),
                                              ads::AdPosition::BottomLeft);
  RegisterMediumBannerEvents(*_mediumBannerView);
  Log::Info("Banner view created.");
}

// Keeps an existing view and only requests a new ad for it. The second test catches a creation
// that ended early for want of a facade.
void AdmobManager::LoadMediumBannerAd() {
  if (!_mediumBannerView) CreateMediumBannerView();
  if (!_mediumBannerView) return;
  Log::Info("Loading medium banner ad.");
  _mediumBannerView->LoadAd(ads::AdRequest{});
}

// Queued, and able to create: with no view the request becomes a load, otherwise the existing view
// is made visible.
void AdmobManager::ShowMediumBanner() {
  Enqueue([](AdmobManager& m) {
    if (!m._mediumBannerView) {
      m.LoadMediumBannerAd();
      return;
    }
    Log::Info("Showing medium banner view.");
    m._mediumBannerView->Show();
  });
}

// Acts at once and does nothing without a view, so it suits a banner that was loaded earlier and
// then hidden.
void AdmobManager::ShowMediumBannerAd() {
  if (!_mediumBannerView) return;
  Log::Info("Showing Medium banner view.");
  _mediumBannerView->Show();
}

void AdmobManager::HideMediumBannerAd() {
  if (!_mediumBannerView) return;
  Log::Info("Hiding medium banner view.");
  _mediumBannerView->Hide();
}

// Clearing the pointer after Destroy is what makes the next ShowMediumBanner build a new view
// instead of calling Show on a destroyed one.
void AdmobManager::DestroyMediumBannerAd() {
  if (!_mediumBannerView) return;
  Log::Info("Destroying banner view.");
  _mediumBannerView->Destroy();
  _mediumBannerView.reset();
}

void AdmobManager::LogMediumBannerResponseInfo() const {
  if (!_mediumBannerView) return;
  if (auto info = _mediumBannerView->GetResponseInfo()) Log::Info(info->ToString());
}

// The medium banner's events are logged where the SDK raises them: on the main thread already.
void AdmobManager::RegisterMediumBannerEvents(ads::BannerView& view) {
  // Needs the manager for the view's response, so it is wrapped in AtOnce; the handlers below use
  // only their arguments or fixed text.
  view.OnBannerAdLoaded += AtOnce<>([](AdmobManager& m) {
    Log::Info("Medium Banner view loaded an ad with response : " +
              ViewResponse(m._mediumBannerView));
  });
  view.OnBannerAdLoadFailed += [](ads::LoadAdError error) {
    Log::Error("Medium Banner view failed to load an ad with error : " + error.ToString());
  };
  view.OnAdPaid += [](ads::AdValue value) { Log::Info(Paid("Medium Banner view", value)); };
  view.OnAdImpressionRecorded += [] { Log::Info("Medium Banner view recorded an impression."); };
  view.OnAdClicked += [] { Log::Info("Medium Banner view was clicked."); };
  view.OnAdFullScreenContentOpened += [] {
    Log::Info("Medium Banner view full screen content opened.");
  };
  view.OnAdFullScreenContentClosed += [] {
    Log::Info("Medium Banner view full screen content closed.");
  };
}

// ---- top-right banner ---------------------------------------------------------------------------

void AdmobManager::CreateTopRightBannerView() {
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::TopRightBanner);
  if (!unit) return;
  Log::Info("Creating banner view.");
  if (_topRightBannerView) DestroyTopRightBannerAd();
  // Shares the plain banner size with the top banner but uses its own unit identifier and corner.
  _topRightBannerView =
      ads::BannerView::Create(*unit, ads::AdSize::Banner(), ads::AdPosition::TopRight);
  RegisterTopRightBannerEvents(*_topRightBannerView);
  Log::Info("top right Banner view created.");
}

// Follows LoadBannerAd: create if needed, stop if creation failed, then request an ad for
// whichever view is held.
void AdmobManager::LoadTopRightBannerAd() {
  if (!_topRightBannerView) CreateTopRightBannerView();
  if (!_topRightBannerView) return;
  Log::Info("Loading top right banner ad.");
  _topRightBannerView->LoadAd(ads::AdRequest{});
}

// The facade's show request ends here, and since the facade offers no load for this banner, the
// branch without a view is what first brings it up.
void AdmobManager::ShowTopRightBanner() {
  Enqueue([](AdmobManager& m) {
    if (!m._topRightBannerView) {
      m.LoadTopRightBannerAd();
      return;
    }
    Log::Info("Showing topRight banner view.");
    m._topRightBannerView->Show();
  });
}

void AdmobManager::ShowTopRightBannerAd() {
  if (!_topRightBannerView) return;
  Log::Info("Showing top right banner view.");
  _topRightBannerView->Show();
}

// Hidden is not destroyed: the view stays held, so the next ShowTopRightBanner takes the short
// path and only shows it.
void AdmobManager::HideTopRightBannerAd() {
  if (!_topRightBannerView) return;
  Log::Info("Hiding top right banner view.");
  _topRightBannerView->Hide();
}

// Ends the view for good; a later show has to create and load a new one.
void AdmobManager::DestroyTopRightBannerAd() {
  if (!_topRightBannerView) return;
  Log::Info("Destroying top right view.");
  _topRightBannerView->Destroy();
  _topRightBannerView.reset();
}

void AdmobManager::LogTopRightBannerResponseInfo() const {
  if (!_topRightBannerView) return;
  if (auto info = _topRightBannerView->GetResponseInfo()) Log::Info(info->ToString());
}

// Uses queued handlers like the top banner's, so the response is that of the view held when the
// queue reaches it.
void AdmobManager::RegisterTopRightBannerEvents(ads::BannerView& view) {
  view.OnBannerAdLoaded += Queued<>([](AdmobManager& m) {
    Log::Info("top right Banner view loaded an ad with response : " +
              ViewResponse(m._topRightBannerView));
  });
  view.OnBannerAdLoadFailed +=
      Queued<ads::LoadAdError>([](AdmobManager&, ads::LoadAdError error) {
        Log::Error("top right Banner view failed to load an ad with error : " + error.ToString());
      });
  view.OnAdPaid += Queued<ads::AdValue>(
      [](AdmobManager&, ads::AdValue value) { Log::Info(Paid("top right view", value)); });
  view.OnAdImpressionRecorded +=
      Queued<>([](AdmobManager&) { Log::Info("top right view recorded an impression."); });
  view.OnAdClicked += Queued<>([](AdmobManager&) { Log::Info("top right view was clicked."); });
  view.OnAdFullScreenContentOpened +=
      Queued<>([](AdmobManager&) { Log::Info("top right view full screen content opened."); });
  view.OnAdFullScreenContentClosed += Queued<>(
      [](AdmobManager&) { Log::Info("top right Banner view full screen content closed."); });
}

// ---- adaptive banner ----------------------------------------------------------------------------

void AdmobManager::RequestAdaptiveBanner() {
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::AdaptiveBanner);
  if (!unit) return;
  // The pointer needs no reset here, because the assignment below overwrites it at once.
  if (_adaptiveBannerView) _adaptiveBannerView->Destroy();
  // The size depends on the current orientation, so it is computed on every request and a new view
  // is built for it instead of reusing one of a possibly outdated size.
  const ads::AdSize size = ads::AdSize::CurrentOrientationAnchoredAdaptive(ads::AdSize::kFullWidth);
  _adaptiveBannerView = ads::BannerView::Create(*unit, size, ads::AdPosition::Top);
  // Attached before LoadAd so the first result is reported. Only the load outcome is handled; this
  // view logs no clicks or impressions.
  _adaptiveBannerView->OnBannerAdLoaded += AtOnce<>([](AdmobManager& m) {
    Log::Info("adaptive Banner view loaded an ad with response : " +
              ViewResponse(m._adaptiveBannerView));
  });
  _adaptiveBannerView->OnBannerAdLoadFailed += [](ads::LoadAdError error) {
    Log::Error("Banner view failed to load an ad with error : " + error.ToString());
  };
  _adaptiveBannerView->LoadAd(ads::AdRequest{});
}

// Only hides the view. There is no matching show method for this banner, so it comes back through
// RequestAdaptiveBanner, which builds another.
void AdmobManager::HideAdaptiveBanner() {
  if (!_adaptiveBannerView) return;
  Log::Info("Hiding adaptive banner view.");
  _adaptiveBannerView->Hide();
}

void AdmobManager::DestroyAdaptiveBanner() {
  if (!_adaptiveBannerView) return;
  Log::Info(" Destroying adaptive banner view.");
  _adaptiveBannerView->Destroy();
  _adaptiveBannerView.reset();
}

// ---- collapsible banner -------------------------------------------------------------------------

void AdmobManager::LoadCollapsiveBannerAd() {
  // Checked before the old view is destroyed, so a missing facade leaves the current banner on
  // screen.
  const std::optional<std::string> unit = UnitIdOf(adController, AdFormat::CollapsibleBanner);
  if (!unit) return;
  // Nothing can hide or destroy a collapsible banner, so each call used to leave one more on
  // screen for good: the new one takes the place of the one before.
  if (collapsibleBannerView_) collapsibleBannerView_->Destroy();
  collapsibleBannerView_ =
      ads::BannerView::Create(*unit, ads::AdSize::Banner(), ads::AdPosition::Bottom);
  // The extra parameter is what asks for a collapsible ad, and its value names the edge the view
  // is anchored to, so it has to agree with AdPosition::Bottom above. No handlers are attached, so
  // the outcome of this load is not logged here.
  collapsibleBannerView_->LoadAd(ads::AdRequest{}.AddExtra("collapsible", "bottom"));
}

}  // namespace game
