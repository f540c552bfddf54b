/*
 * Keeps a banner's changing state not in the view but in a record in `core.banners`, keyed by the
 * view's id and guarded by `core.mutex`. Create makes the view and its record, Show and Hide flip
 * a flag in it, and LoadAd updates it when the scheduled answer arrives. Destroy or the destructor
 * erases the record, after which the other methods find nothing to act on. Events are raised after
 * the lock is released, so a handler can call back into the view.
 */
#include "engine/adsdk/BannerView.h"

#include "engine/adsdk/SdkCore.h"

namespace engine::ads {

using detail::Core;

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
  RequireMainThread("BannerView::Create");
  // The constructor is private, so `make_shared` cannot reach it. It takes `core.mutex` itself to
  // draw the id, so it must finish before Create locks.
  std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, position));
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  detail::BannerState& state = core.banners[view->id_];
  state.view = view;
  state.adUnitId = view->adUnitId_;
  state.size = size;
  state.position = position;
  core.ShownChanged();
  return view;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  id_ = core.NextId();
}

BannerView::~BannerView() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  // Erasing by key does nothing when Destroy has already removed the record.
  core.banners.erase(id_);
  core.ShownChanged();
}

void BannerView::LoadAd(const AdRequest& request) {
  Core& core = Core::Get();
  int latency = 0;
  LoadOutcome outcome;
  ResponseInfo response;
  {
    std::lock_guard lock(core.mutex);
    auto it = core.banners.find(id_);
    if (it == core.banners.end()) return;
    it->second.lastRequest = request;
    // Counted up here and down again in the scheduled answer; a Silent outcome schedules none, so
    // its load stays counted.
    ++it->second.loadsPending;
    core.ShownChanged();
    core.RecordLoadLocked(AdFormat::Banner, adUnitId_, request);
    outcome = core.NextOutcome(AdFormat::Banner);
    latency = core.config.Of(AdFormat::Banner).latencyMs;
    response = {core.NewResponseId(AdFormat::Banner),
                core.config.initialization.adapters.empty()
                    ? "com.kickshot.ads.SimulatedNetwork"
                    : core.config.initialization.adapters.front().first};
  }
  if (outcome.kind == LoadOutcome::Kind::Silent) return;  // no answer will ever come
  // A weak pointer and the id are captured, so a load under way does not keep the view alive.
  std::weak_ptr<BannerView> weak = weak_from_this();
  const int id = id_;
  core.Schedule(latency, [&core, weak, id, outcome, response] {
    {
      std::lock_guard lock(core.mutex);
      auto it = core.banners.find(id);
      if (it == core.banners.end()) return;  // destroyed while the answer was on its way
      detail::BannerState& state = it->second;
      --state.loadsPending;
      // Any outcome but Fill clears `loaded`, yet leaves the response of the last fill in place
      // for GetResponseInfo.
      state.loaded = outcome.kind == LoadOutcome::Kind::Fill;
      if (state.loaded) {
        state.response = response;
        state.impressionDone = false;
      }
      core.ShownChanged();
    }
    std::shared_ptr<BannerView> view = weak.lock();
    if (!view) return;
    // Nothing falls through both branches: the record has changed, but no event is raised.
    if (outcome.kind == LoadOutcome::Kind::Fill) {
      view->OnBannerAdLoaded.Raise();
    } else if (outcome.kind != LoadOutcome::Kind::Nothing) {
      LoadAdError error;
      // Assigns just the AdError base part; `responseInfo` belongs to LoadAdError and is filled in
      // separately.
      static_cast<AdError&>(error) = outcome.error;
      error.responseInfo = response;
      view->OnBannerAdLoadFailed.Raise(error);
    }
  });
}

void BannerView::Show() {
  RequireMainThread("BannerView::Show");
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  if (auto it = core.banners.find(id_); it != core.banners.end()) it->second.visible = true;
  core.ShownChanged();
}

void BannerView::Hide() {
  RequireMainThread("BannerView::Hide");
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  if (auto it = core.banners.find(id_); it != core.banners.end()) it->second.visible = false;
  core.ShownChanged();
}

void BannerView::Destroy() {
  RequireMainThread("BannerView::Destroy");
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  core.banners.erase(id_);
  core.ShownChanged();
  // Its advertiser page goes with it.
  std::erase_if(core.modals, [this](const detail::Modal& m) {
    // The kind is compared as well as the id, so a modal of another kind is left alone.
    return m.kind == detail::Modal::Kind::AdvertiserPage && m.id == id_;
  });
}

std::optional<ResponseInfo> BannerView::GetResponseInfo() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  auto it = core.banners.find(id_);
  if (it == core.banners.end()) return std::nullopt;
  return it->second.response;
}

}  // namespace engine::ads
