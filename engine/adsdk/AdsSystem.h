#pragma once
// The simulated ads SDK's place in the engine: the system that runs its main-thread queue and
// delivers its network's answers once per frame, draws its ads over the game and lets them take
// the pointer first; and the choice of the network configuration a run uses.
//
// Its point of the frame is the system's LateUpdate (after Update hooks and the scheduler):
//   1. the main-thread actions enqueued before this frame, in enqueue order;
//   2. the network's answers and the ads' events due by this frame, in the order they were due.
//      Callbacks go to the main thread or, until the main-thread option is set, to the SDK's
//      worker thread (the frame waits for each, so the order stays the same every run);
//   3. the test ads on screen are brought up to date.
// Add it right after the UI system, so that its ads are what a press lands on before the game.
//
// Two ways to run:
//   Frames: for headless runs and tests. A latency of L ms is ceil(L / frame time) frames of the
//     fixed frame time; an answer asked for in frame k comes at the SDK's point of frame k + n.
//     Nothing depends on the wall clock, so a run is the same every time.
//   Worker: as on a phone. The worker thread waits the latency in real time and calls back the
//     moment the answer is in (or hands it to the main thread, when told to), so a handler that
//     touches game state off the main thread runs beside the frame, as it would for real.
//
// Drawing: ads are UI elements of their own canvas, drawn over the game's UI. One dp is
// (the screen's short side / 800) pixels, the design screen of 1280 x 800 having one pixel per dp.
// Elements a script can tap by name:
//   TestBanner<Position> (TestBannerTop, TestBannerBottomLeft, ...): a shown banner;
//   TestAdBody, TestAdClose: the full-screen ad (or a banner's advertiser page) and its close
//     control (a rewarded ad's appears when its countdown ends);
//   ConsentAccept, ConsentDecline: the consent dialog's two choices.
// While a full-screen ad or the consent dialog is up, the game's time scale is 0 and goes back to
// what it was when the last of them closes; the application pause hook is not called.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/adsdk/AdTypes.h"
#include "engine/adsdk/Consent.h"
#include "engine/adsdk/FullScreenAds.h"
#include "engine/core/System.h"

namespace engine {
class World;
}

namespace engine::ads {

enum class Delivery { Frames, Worker };

struct AdsSetup {
  /// The network configuration file (JSON); empty for the quiet network (nothing fills, consent
  /// not required).
  std::filesystem::path configFile;
  Delivery delivery = Delivery::Frames;
  /// Frames: the fixed frame time, in seconds, latencies are counted in.
  double frameSeconds = 1.0 / 60.0;
};

/// The configuration a run uses: `adsOption` (the command line's `--ads FILE`) when given; else
/// <contentRoot>/ads/default.json (shipped: ads fill, consent asked) for a window run and
/// <contentRoot>/ads/test.json (nothing fills, no consent) for a headless one, so tests, scripts,
/// solve and check stay quiet unless they name another file. Window runs deliver from the worker
/// thread, headless ones by frames.
AdsSetup ChooseAdsSetup(const std::optional<std::filesystem::path>& adsOption, bool headless,
                        const std::filesystem::path& contentRoot, double frameSeconds);

class AdsSystem : public System {
 public:
  /// Puts the SDK on this world and reads the configuration; a file that cannot be read or
  /// parsed is reported with one log error and the quiet network is used.
  explicit AdsSystem(AdsSetup setup = {});
  ~AdsSystem() override;
  AdsSystem(const AdsSystem&) = delete;
  AdsSystem& operator=(const AdsSystem&) = delete;

  /// Replaces the network's configuration (the same JSON as the file); false with a log error
  /// when it does not read, and the configuration stays as it was.
  bool Configure(const nlohmann::json& config);
  bool ConfigureFromFile(const std::filesystem::path& file);

  /// Anything on screen that stops the game: a full-screen ad, an advertiser page or the consent
  /// dialog.
  bool FullScreenShowing() const;
  /// The number of banners drawn now.
  int BannersShowing() const;

  // --- what the network was asked, for tests and tools ------------------------------------------
  /// One load asked of the network, with the request configuration in force then.
  struct LoadRecord {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdRequest request;
    std::vector<std::string> testDeviceIds;
  };
  /// Every load since the system was made, in order.
  std::vector<LoadRecord> Loads() const;
  /// A banner view the game holds, in creation order.
  struct BannerReport {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool loaded = false;   // holds an ad
    bool visible = false;  // drawn when loaded
    AdRequest lastRequest;
  };
  std::vector<BannerReport> Banners() const;
  /// Every consent update asked for, in order.
  std::vector<ConsentRequestParameters> ConsentRequests() const;

  void EarlyUpdate(World& world) override;
  void LateUpdate(World& world) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// --- the main-thread check -------------------------------------------------------------------
// The SDK's screen operations (creating, showing, hiding and destroying views, showing ads, the
// consent dialog) belong on the main thread, as a phone's SDK insists. Called elsewhere they are
// reported: an error log line naming the operation and "off the main thread", then the reaction
// below. Game code may check its own handlers with RequireMainThread.

/// True on the thread that runs the world's frames (the one that made the AdsSystem).
bool OnMainThread();
/// Reports `what` when called off the main thread; true when on it.
bool RequireMainThread(std::string_view what);
/// What else happens on such a report (tests: fail or abort); nothing by default. Returns the
/// reaction it replaces.
using OffMainThreadReaction = std::function<void(std::string_view what)>;
OffMainThreadReaction SetOffMainThreadReaction(OffMainThreadReaction reaction);

}  // namespace engine::ads
