#pragma once
// The ad manager: the one component that will talk to the advertising SDK. Here it is the
// surface the ad facade forwards to: its single instance and every operation the facade reaches,
// each doing nothing until the manager's SDK work fills it in (an override or a later version of
// this class).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AdController;

class AdmobManager : public engine::Component {
 public:
  /// The process-wide manager the facade forwards to; a manager that starts later replaces it.
  static engine::Handle<AdmobManager> instance;
  /// The facade whose unit identifiers the loads read (scene data).
  engine::Handle<AdController> adController;

  static void Reflect(engine::TypeBuilder<AdmobManager>& t);
  /// The manager when one is set and its object is not being destroyed; nullptr otherwise.
  static AdmobManager* Present();

  void Start() override;

  // Full-screen formats.
  virtual void LoadInterstitialAd() {}
  virtual void ShowInterstitialAd() {}
  virtual void LoadRewardAd() {}
  virtual void ShowRewardAd() {}
  virtual void LoadRewardedInterstitialAd() {}
  virtual void ShowRewardedInterstitialAd() {}
  virtual void LoadAppOpenAd() {}
  virtual void ShowAppOpenAd() {}
  // Banners.
  virtual void LoadBannerAd() {}
  virtual void ShowBanner() {}
  virtual void HideBannerAd() {}
  virtual void DestroyBannerAd() {}
  virtual void LoadMediumBannerAd() {}
  virtual void ShowMediumBanner() {}
  virtual void HideMediumBannerAd() {}
  virtual void DestroyMediumBannerAd() {}
  virtual void ShowTopRightBanner() {}
  virtual void HideTopRightBannerAd() {}
  virtual void RequestAdaptiveBanner() {}
  virtual void HideAdaptiveBanner() {}
  virtual void DestroyAdaptiveBanner() {}
  virtual void LoadCollapsiveBannerAd() {}
};

}  // namespace game
