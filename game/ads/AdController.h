#pragma once
// The ad facade: the only advertising object the game's pages talk to. It holds every format's
// unit identifier twice (a test set and a live set, one switch between them) and forwards each
// request to the ad manager when one is present; without a manager every request is dropped.
// Its object survives scene loads, so levels and pages reach it through `instance`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// The ad formats that have unit identifiers.
enum class AdFormat {
  AppOpen,
  Interstitial,
  RewardedInterstitial,
  Rewarded,
  Banner,
  MediumBanner,
  AdaptiveBanner,
  TopRightBanner,
  CollapsibleBanner,
  Native,
};

class AdController : public engine::Component {
 public:
  /// The process-wide facade, set when it starts; a later one replaces it.
  static engine::Handle<AdController> instance;

  // Live unit identifiers: the product's own ones come from scene data.
  std::string appOpenId = "ca-app-pub-3940256099942544/3419835294";
  std::string adMobInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string adMobRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
  std::string adMobBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobMediumBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobAdaptiveBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobTopRightBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobCollapsibleBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobRewardId = "ca-app-pub-3940256099942544/5224354917";
  std::string nativeAdId = "ca-app-pub-3940256099942544/2247696110";
  /// Which set the manager reads when it creates an ad: the test set (true) or the live one.
  bool useTestAds = true;
  // The ad network's public test units.
  std::string appOpenTestId = "ca-app-pub-3940256099942544/3419835294";
  std::string adMobInterstitialTestId = "ca-app-pub-3940256099942544/1033173712";
  std::string adMobRewardedInterstitialTestId = "ca-app-pub-3940256099942544/5354046379";
  std::string adMobBannerTestId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobMediumBannerTestId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobAdaptiveBannerTestId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobTopRightBannerTestId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobCollapsibleBannerTestId = "ca-app-pub-3940256099942544/6300978111";
  std::string adMobRewardTestId = "ca-app-pub-3940256099942544/5224354917";
  std::string nativeAdTestId = "ca-app-pub-3940256099942544/2247696110";
  /// The value of the last ShowRewardAd.
  int rewardType = 0;

  static void Reflect(engine::TypeBuilder<AdController>& t);
  /// The facade when one is set and its object is not being destroyed; nullptr otherwise.
  static AdController* Present();

  void Start() override;
  /// Resuming asks for the app-open ad; both directions are logged.
  void OnApplicationPause(bool paused) override;

  /// The unit identifier of a format from the set `useTestAds` selects, read at this moment.
  const std::string& UnitId(AdFormat format) const;

  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void LoadRewardlAd();
  /// Keeps `count` in rewardType even when no manager is present, then shows the rewarded ad.
  void ShowRewardAd(int count);
  void LoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void RequestAppOpen();
  void ShowAppOpen();
  void LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  void LoadMediumBannerAd();
  void ShowMediumBannerAd();
  void HideMediumBannerAd();
  void DestroyMediumBannerAd();
  void ShowTopRightBannerAd();
  void HideTopRightBannerAd();
  void LoadAdaptiveBannerAd();
  void HideAdaptiveBannerAd();
  void DestroyAdaptiveBannerAd();
  void LoadCollapsibleBannerAd();

 private:
  void ShowAppOpenAd();
  void LoadSceneWithDelay();
};

}  // namespace game
