#pragma once
// A banner view: a place on the screen (an edge or a corner) of a size, for one ad unit, into
// which ads are loaded. A new view shows itself once its first ad has loaded; Hide keeps the ad,
// and Show brings the same ad back. A press on a shown banner is the banner's: it raises the
// clicked event and opens the advertiser's page over the game (full-screen content opened, then
// closed when its close control is pressed).
//
// The game holds the view by shared pointer; the SDK keeps only a weak one, so a view the game
// lets go of leaves the screen and raises nothing more.
#include <memory>
#include <optional>
#include <string>

#include "engine/adsdk/AdTypes.h"

namespace engine::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  /// Must be called on the main thread (the view is part of the screen).
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  /// Asks the network for an ad; the result comes as OnBannerAdLoaded or OnBannerAdLoadFailed.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  /// Takes the view off the screen for good; later calls do nothing and no event comes.
  void Destroy();
  /// The response of the last successful load; none before one.
  std::optional<ResponseInfo> GetResponseInfo() const;

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  AdEvent<> OnBannerAdLoaded;
  AdEvent<LoadAdError> OnBannerAdLoadFailed;
  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;

 private:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  int id_ = 0;  // the SDK's number for the view
};

}  // namespace engine::ads
