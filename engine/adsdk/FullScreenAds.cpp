/*
 * Runs the four full-screen formats through one shared path: LoadFormat fetches an ad of any type
 * and ShowWithReward puts it on screen, while the concrete classes just supply their format and
 * reward callback. The state of a loaded ad lives in `core.ads` under its id, guarded by
 * `core.mutex`, and its phase decides whether it may be shown. Handlers and events run from tasks
 * given to `core.Schedule`, with the mutex released, so they may call the ad's own methods.
 * Destroying the ad removes both its record and its modal.
 */
#include "engine/adsdk/FullScreenAds.h"

#include "engine/adsdk/SdkCore.h"

namespace engine::ads {

using detail::AdState;
using detail::Core;

// NetworkConfig::Read looks up each format's settings under these same names, so changing one
// changes the configuration key.
const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::AppOpen:
      return "appOpen";
  }
  return "banner";
}

namespace {

// One load of any full-screen format: the network's answer after its latency, handed to the
// handler once.
template <class Ad>
void LoadFormat(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                LoadHandler<Ad> handler) {
  Core& core = Core::Get();
  LoadOutcome outcome;
  int latency = 0;
  ResponseInfo response;
  int id = 0;
  {
    std::lock_guard lock(core.mutex);
    core.RecordLoadLocked(format, adUnitId, request);
    // The outcome is drawn when the load is asked for, not when its answer arrives, so differing
    // latencies cannot change which request gets which outcome.
    outcome = core.NextOutcome(format);
    latency = core.config.Of(format).latencyMs;
    response = {core.NewResponseId(format),
                core.config.initialization.adapters.empty()
                    ? "com.kickshot.ads.SimulatedNetwork"
                    : core.config.initialization.adapters.front().first};
    // An id is drawn for every load, including those that bring no ad, so the ids of ads may have
    // gaps.
    id = core.NextId();
  }
  if (outcome.kind == LoadOutcome::Kind::Silent) return;  // no answer will ever come
  core.Schedule(latency, [&core, format, adUnitId, outcome, response, id, handler] {
    if (outcome.kind == LoadOutcome::Kind::Nothing) {
      // Both arguments are empty here, so a handler must not take a missing error to mean that it
      // has an ad.
      if (handler) handler(nullptr, std::nullopt);
      return;
    }
    if (outcome.kind != LoadOutcome::Kind::Fill) {
      LoadAdError error;
      static_cast<AdError&>(error) = outcome.error;
      error.responseInfo = response;
      if (handler) handler(nullptr, error);
      return;
    }
    // This local pointer is the sole owner until the handler copies it. If the handler keeps no
    // copy, or is null, the ad dies when this task ends and its destructor removes the record made
    // below.
    auto ad = std::make_shared<Ad>(adUnitId, id);
    {
      std::lock_guard lock(core.mutex);
      AdState& state = core.ads[id];
      state.format = format;
      state.ad = ad;
      state.adUnitId = adUnitId;
      state.response = response;
    }
    // Called after the record exists, so CanShowAd is already true inside the handler unless the
    // ad has been destroyed meanwhile.
    if (handler) handler(ad, std::nullopt);
  });
}

// Raises events of the ad numbered `id`, unless it was let go of or destroyed by then.
void RaiseOn(int id, std::function<void(FullScreenAd&)> raise) {
  Core& core = Core::Get();
  core.Schedule(0, [&core, id, raise] {
    std::shared_ptr<FullScreenAd> ad;
    {
      std::lock_guard lock(core.mutex);
      auto it = core.ads.find(id);
      // The strong pointer keeps the ad alive while its events are raised, even if a handler drops
      // the game's last reference. It is declared outside the locked block, so if it turns out to
      // be the last owner, the destructor takes the mutex after this block has released it.
      if (it != core.ads.end()) ad = it->second.ad.lock();
    }
    if (ad) raise(*ad);
  });
}

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, int id)
    : format_(format), adUnitId_(std::move(adUnitId)), id_(id) {}

FullScreenAd::~FullScreenAd() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  // Safe to repeat after Destroy: neither erase finds anything the second time.
  core.ads.erase(id_);
  std::erase_if(core.modals, [this](const detail::Modal& m) {
    return m.kind == detail::Modal::Kind::Ad && m.id == id_;
  });
  core.ShownChanged();
}

bool FullScreenAd::CanShowAd() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  auto it = core.ads.find(id_);
  return it != core.ads.end() && it->second.phase == AdState::Phase::Loaded;
}

void FullScreenAd::Destroy() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  // The reward callback kept in the record goes with it, and events still scheduled by RaiseOn
  // find no record and are dropped.
  core.ads.erase(id_);
  std::erase_if(core.modals, [this](const detail::Modal& m) {
    return m.kind == detail::Modal::Kind::Ad && m.id == id_;
  });
  core.ShownChanged();
}

std::optional<ResponseInfo> FullScreenAd::GetResponseInfo() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  auto it = core.ads.find(id_);
  if (it == core.ads.end()) return std::nullopt;
  return it->second.response;
}

// Moves a Loaded ad to Showing and pushes its modal, or settles on a failure, all under one lock
// so that two calls cannot both succeed. The events follow through RaiseOn once the lock is
// released.
void FullScreenAd::ShowWithReward(std::function<void(Reward)> reward) {
  RequireMainThread(std::string("show of the ") + AdFormatName(format_) + " ad");
  Core& core = Core::Get();
  std::optional<AdError> failure;
  std::optional<AdValue> paid;
  {
    std::lock_guard lock(core.mutex);
    auto it = core.ads.find(id_);
    const FormatConfig& config = core.config.Of(format_);
    if (it == core.ads.end()) return;  // destroyed: nothing is left to raise events
    AdState& state = it->second;
    // Covers Showing and Spent alike: a second show reports error 4 and leaves the phase as it is.
    if (state.phase != AdState::Phase::Loaded) {
      failure = AdError{4, "The ad has already been shown.", "com.kickshot.ads"};
    } else if (config.failToOpen) {
      failure = config.failToOpen;
      // A failed opening uses the ad up: CanShowAd turns false and another show gets error 4, not
      // `failToOpen` again.
      state.phase = AdState::Phase::Spent;
    } else {
      state.phase = AdState::Phase::Showing;
      state.reward = std::move(reward);
      detail::Modal m;
      m.kind = detail::Modal::Kind::Ad;
      m.id = id_;
      m.format = format_;
      m.rewarded = format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
      // With `countdownSeconds` at 5, a rewarded ad starts from 5 and an interstitial from 0,
      // whatever its own configuration says.
      m.countdown = m.rewarded ? config.countdownSeconds : 0;
      core.modals.push_back(std::move(m));
      core.ShownChanged();
      // Copied under the lock because `config` is a reference into the shared configuration.
      paid = config.paid;
    }
  }
  // On failure the reward callback was never stored, so it is dropped without being called.
  if (failure) {
    RaiseOn(id_,
            [error = *failure](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Raise(error); });
    return;
  }
  // The three events share one task, which fixes their order: opened, impression, then paid if the
  // format has a paid value.
  RaiseOn(id_, [paid](FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened.Raise();
    ad.OnAdImpressionRecorded.Raise();
    if (paid) ad.OnAdPaid.Raise(*paid);
  });
}

InterstitialAd::InterstitialAd(std::string adUnitId, int id)
    : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId), id) {}
void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadHandler<InterstitialAd> handler) {
  LoadFormat<InterstitialAd>(AdFormat::Interstitial, adUnitId, request, std::move(handler));
}
// This format earns no reward, so there is no callback to keep.
void InterstitialAd::Show() { ShowWithReward(nullptr); }

RewardedAd::RewardedAd(std::string adUnitId, int id)
    : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId), id) {}
void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadHandler<RewardedAd> handler) {
  LoadFormat<RewardedAd>(AdFormat::Rewarded, adUnitId, request, std::move(handler));
}
void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) {
  ShowWithReward(std::move(onUserEarnedReward));
}

RewardedInterstitialAd::RewardedInterstitialAd(std::string adUnitId, int id)
    : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId), id) {}
void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  LoadHandler<RewardedInterstitialAd> handler) {
  LoadFormat<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, request,
                                     std::move(handler));
}
void RewardedInterstitialAd::Show(std::function<void(Reward)> onUserEarnedReward) {
  ShowWithReward(std::move(onUserEarnedReward));
}

AppOpenAd::AppOpenAd(std::string adUnitId, int id)
    : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId), id) {}
// The orientation is accepted but has no effect on the load.
void AppOpenAd::Load(const std::string& adUnitId, Orientation, const AdRequest& request,
                     LoadHandler<AppOpenAd> handler) {
  LoadFormat<AppOpenAd>(AdFormat::AppOpen, adUnitId, request, std::move(handler));
}
void AppOpenAd::Show() { ShowWithReward(nullptr); }

}  // namespace engine::ads
