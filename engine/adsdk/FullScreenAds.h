#pragma once
// The four full-screen formats: interstitial, rewarded, rewarded interstitial and app-open ads.
//
// Each is loaded with a handler that is called once: with the ad, or with an error, or (when the
// simulated network is told to) with neither. A loaded ad is shown once: it covers the screen
// with a close control (the rewarded formats: only after a short countdown, when the reward is
// granted) and the game under it stands still, its time frozen, until it closes.
//
// The game holds an ad by shared pointer; the SDK keeps only a weak one.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/adsdk/AdTypes.h"

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

/// "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen": the format's name in
/// the network configuration.
const char* AdFormatName(AdFormat format);

/// What the four formats share.
class FullScreenAd {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  /// True while the ad is loaded, not yet shown and not destroyed.
  bool CanShowAd() const;
  /// Takes the ad off the screen if shown and lets it go; later calls do nothing.
  void Destroy();
  std::optional<ResponseInfo> GetResponseInfo() const;
  const std::string& adUnitId() const { return adUnitId_; }
  AdFormat format() const { return format_; }

  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<AdError> OnAdFullScreenContentFailed;

  /// The SDK's number for the ad. Used by the SDK.
  int id() const { return id_; }

 protected:
  FullScreenAd(AdFormat format, std::string adUnitId, int id);
  /// Puts the ad on screen (main thread only); `reward` is called once the reward is earned.
  void ShowWithReward(std::function<void(Reward)> reward);

 private:
  AdFormat format_;
  std::string adUnitId_;
  int id_;
};

template <class Ad>
using LoadHandler = std::function<void(std::shared_ptr<Ad> ad, std::optional<LoadAdError> error)>;

class InterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadHandler<InterstitialAd> handler);
  void Show();

  InterstitialAd(std::string adUnitId, int id);  // made by the SDK
};

class RewardedAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadHandler<RewardedAd> handler);
  void Show(std::function<void(Reward)> onUserEarnedReward);

  RewardedAd(std::string adUnitId, int id);  // made by the SDK
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadHandler<RewardedInterstitialAd> handler);
  void Show(std::function<void(Reward)> onUserEarnedReward);

  RewardedInterstitialAd(std::string adUnitId, int id);  // made by the SDK
};

class AppOpenAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, Orientation orientation, const AdRequest& request,
                   LoadHandler<AppOpenAd> handler);
  void Show();

  AppOpenAd(std::string adUnitId, int id);  // made by the SDK
};

}  // namespace engine::ads
