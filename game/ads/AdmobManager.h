#pragma once
// The ad manager: the one component that talks to the advertising SDK and its consent component.
// The facade forwards every game request here. At start it makes the SDK raise its events on the
// main thread, initialises the SDK once per process, configures the test devices and asks for
// consent; then it keeps one ad of each full-screen format loaded and one view of each banner
// kind, and writes every SDK event into the log.
//
// Everything here runs on the main thread: SDK events arrive there once the main-thread option is
// set, and the handlers that would otherwise race the frame hop onto the SDK's main-thread queue,
// which runs once a frame. Follow-up loads and the showing flags' reset are delayed calls by name,
// so they count in scaled time and stand still while the game is paused.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/adsdk/BannerView.h"
#include "engine/adsdk/Consent.h"
#include "engine/adsdk/FullScreenAds.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Button;
}

namespace game {

class AdController;

class AdmobManager : public engine::Component {
 public:
  using Clock = std::chrono::system_clock;

  /// The process-wide manager the facade forwards to; a manager that starts later replaces it.
  static engine::Handle<AdmobManager> instance;
  /// The facade whose unit identifiers the loads read (scene data). Every load needs it.
  engine::Handle<AdController> adController;
  /// A privacy-options button placed beside the manager; the manager itself never reads it.
  engine::Handle<engine::Button> _privacyButton;
  /// SDK initialisation, shared by every manager of the process: none (not started, or it
  /// failed and may be tried again), false (under way), true (done).
  static std::optional<bool> _isInitialized;
  std::shared_ptr<engine::ads::InterstitialAd> _interstitialAd;
  std::shared_ptr<engine::ads::RewardedAd> _rewardedAd;
  std::shared_ptr<engine::ads::BannerView> _bannerView;
  std::shared_ptr<engine::ads::BannerView> _mediumBannerView;
  std::shared_ptr<engine::ads::BannerView> _adaptiveBannerView;
  std::shared_ptr<engine::ads::BannerView> _topRightBannerView;
  /// How long a loaded app-open ad may still be shown.
  const Clock::duration TIMEOUT = std::chrono::hours(4);
  /// The moment after which the held app-open ad is no longer shown.
  Clock::time_point _expireTime{};
  std::shared_ptr<engine::ads::AppOpenAd> _appOpenAd;
  bool isInterstitialIsShowing = false;
  bool isRewardAdIsShowing = false;
  std::shared_ptr<engine::ads::RewardedInterstitialAd> _rewardedInterstitialAd;

  // Request and consent settings (scene data). The defaults are the team's own test phones;
  // a release build's scene sets its own.
  /// Devices that always get test ads: the SDK's request configuration.
  std::vector<std::string> testDeviceIds = {"KICKSHOT-TEST-PHONE-1", "KICKSHOT-TEST-PHONE-2",
                                            "KICKSHOT-TEST-TABLET-1"};
  /// Where the consent component pretends the device is: "EEA", "NotEEA" or "Disabled".
  std::string consentDebugGeography = "EEA";
  /// Hashed devices the consent debug geography applies to.
  std::vector<std::string> consentTestDeviceHashedIds = {"KICKSHOT-TEST-PHONE-1-HASHED"};
  /// The consent request's tag for users under the age of consent.
  bool tagForUnderAgeOfConsent = false;

  /// Where the app-open expiry reads the local time; tests set it to a clock of their own.
  static std::function<Clock::time_point()> now;

  static void Reflect(engine::TypeBuilder<AdmobManager>& t);
  /// The manager when one is set and its object is not being destroyed; nullptr otherwise.
  static AdmobManager* Present();

  void Start() override;

  /// Forgets the user's consent answer and asks again, so the form comes back where required.
  void ShowPrivacyOptionsForm();

  // Interstitial.
  virtual void LoadInterstitialAd();
  virtual void ShowInterstitialAd();
  void DestroyInterstitialAd();
  bool isInterstitialAdLoaded() const;
  void LogInterstitialResponseInfo() const;
  // Rewarded ad.
  virtual void LoadRewardAd();
  virtual void ShowRewardAd();
  void DestroyRewardAd();
  bool isRewardLoaded() const;
  void LogRewardResponseInfo() const;
  // Rewarded interstitial.
  virtual void LoadRewardedInterstitialAd();
  virtual void ShowRewardedInterstitialAd();
  void DestroyRewardedInterstitialAd();
  void LogResponseRewardedInterstitialInfo() const;
  // App-open ad.
  virtual void LoadAppOpenAd();
  virtual void ShowAppOpenAd();
  void DestroyAppOpenAd();
  void LogResponseInfo() const;

  // Top banner.
  void CreateBannerView();
  virtual void LoadBannerAd();
  virtual void ShowBanner();
  void ShowBannerAd();
  virtual void HideBannerAd();
  virtual void DestroyBannerAd();
  void LogBannerResponseInfo() const;
  // Medium banner.
  void CreateMediumBannerView();
  virtual void LoadMediumBannerAd();
  virtual void ShowMediumBanner();
  void ShowMediumBannerAd();
  virtual void HideMediumBannerAd();
  virtual void DestroyMediumBannerAd();
  void LogMediumBannerResponseInfo() const;
  // Top-right banner.
  void CreateTopRightBannerView();
  void LoadTopRightBannerAd();
  virtual void ShowTopRightBanner();
  void ShowTopRightBannerAd();
  virtual void HideTopRightBannerAd();
  void DestroyTopRightBannerAd();
  void LogTopRightBannerResponseInfo() const;
  // Adaptive banner.
  virtual void RequestAdaptiveBanner();
  virtual void HideAdaptiveBanner();
  virtual void DestroyAdaptiveBanner();
  // Collapsible banner.
  virtual void LoadCollapsiveBannerAd();

  /// The collapsible banner on screen, if any (there is at most one).
  const std::shared_ptr<engine::ads::BannerView>& collapsibleBannerView() const {
    return collapsibleBannerView_;
  }

 private:
  void InitializeAds();
  void OnInitializationComplete(std::shared_ptr<const engine::ads::InitializationStatus> status);
  void RequestInitialAds();
  void AddTestDevicesList();
  void RequestConsentInfo();
  // Touches nothing of the manager, so it needs no manager when the answer comes.
  static void OnConsentInfoUpdated(std::optional<engine::ads::FormError> error);
  engine::ads::ConsentRequestParameters ConsentParameters() const;

  void IsInterstitialShown();
  void IsRewardShown();

  void RegisterInterstitialEvents(engine::ads::InterstitialAd& ad);
  void RegisterRewardEvents(engine::ads::RewardedAd& ad);
  void RegisterRewardedInterstitialEvents(engine::ads::RewardedInterstitialAd& ad);
  void RegisterAppOpenEvents(engine::ads::AppOpenAd& ad);
  void RegisterBannerEvents(engine::ads::BannerView& view);
  void RegisterMediumBannerEvents(engine::ads::BannerView& view);
  void RegisterTopRightBannerEvents(engine::ads::BannerView& view);

  /// Runs `action` on this manager from the SDK's main-thread queue at the next frame, if the
  /// manager still exists then.
  void Enqueue(std::function<void(AdmobManager&)> action);

  /// An SDK event handler that queues `action` with the event's data for the next frame.
  /// The actions are plain functions of the manager (captureless lambdas): each event copies
  /// its action onto the queue, and a pointer costs nothing to copy where a std::function is
  /// copied through the heap's bookkeeping.
  template <class... Args>
  std::function<void(Args...)> Queued(
      std::type_identity_t<void (*)(AdmobManager&, Args...)> action) {
    engine::Handle<AdmobManager> self(this);
    return [self, action](Args... args) {
      engine::ads::MainThreadDispatcher::Enqueue([self, action, args...] {
        if (AdmobManager* manager = self.Get()) action(*manager, args...);
      });
    };
  }
  /// An SDK event handler that runs `action` where the SDK raises the event (the main thread,
  /// once the option is set), if the manager still exists.
  template <class... Args>
  std::function<void(Args...)> AtOnce(
      std::type_identity_t<std::function<void(AdmobManager&, Args...)>> action) {
    engine::Handle<AdmobManager> self(this);
    return [self, action](Args... args) {
      if (AdmobManager* manager = self.Get()) action(*manager, args...);
    };
  }

  // A collapsible banner nothing else can reach: kept only so that the next one replaces it
  // instead of piling up on screen.
  std::shared_ptr<engine::ads::BannerView> collapsibleBannerView_;
};

}  // namespace game
