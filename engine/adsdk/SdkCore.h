#pragma once
// The simulated SDK's one shared state, behind the public classes: the network's configuration,
// the answers on their way, the main-thread queue, the worker thread, the views and ads the SDK
// knows, and what is on screen. Internal to engine/adsdk.
//
// Everything here is guarded by `mutex`, but for the main-thread queue and the answers on their
// way, which have small locks of their own; callbacks into the game are always made with every
// lock released, so a handler may call the SDK again from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/adsdk/AdTypes.h"
#include "engine/adsdk/AdsSystem.h"
#include "engine/adsdk/BannerView.h"
#include "engine/adsdk/Consent.h"
#include "engine/adsdk/FullScreenAds.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/adsdk/NetworkConfig.h"
#include "engine/adsdk/SpinLock.h"
#include "engine/adsdk/Task.h"

namespace engine::ads::detail {

using Clock = std::chrono::steady_clock;

// The SDK's own thread: runs jobs when their time comes, one at a time, in due order.
class Worker {
 public:
  ~Worker() { Stop(); }
  void Post(Clock::time_point due, Task job);
  // Runs the job on the worker and waits for it to finish.
  void RunAndWait(Task& job);
  void Stop();
  bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Job {
    Clock::time_point due;
    uint64_t seq;
    Task run;
  };
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  uint64_t nextSeq_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

struct BannerState {
  std::weak_ptr<BannerView> view;
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool loaded = false;
  bool visible = true;  // shows itself once loaded
  bool impressionDone = false;
  std::optional<ResponseInfo> response;
  AdRequest lastRequest;
  int loadsPending = 0;
};

struct AdState {
  AdFormat format = AdFormat::Interstitial;
  std::weak_ptr<FullScreenAd> ad;
  std::string adUnitId;
  ResponseInfo response;
  enum class Phase { Loaded, Showing, Spent } phase = Phase::Loaded;
  std::function<void(Reward)> reward;
};

// Something that covers the game: a full-screen ad, a banner's advertiser page, the consent
// dialog. The last one is on top.
struct Modal {
  enum class Kind { Ad, AdvertiserPage, Consent } kind = Kind::Ad;
  int id = 0;  // the ad's or the banner's number
  AdFormat format = AdFormat::Interstitial;
  double countdown = 0;  // seconds until a rewarded ad can be closed
  bool rewarded = false;
  bool granted = false;  // the reward was handed over
  ConsentHandler consentDone;
};

class Core {
 public:
  // Inline: the frame asks for it a few times whenever an ad is busy.
  static Core& Get() {
    static Core* core = Make();
    return *core;
  }

  // --- set-up, from the AdsSystem (main thread) ------------------------------------------------
  void Attach(World* world, AdsSetup setup);
  void Detach(World* world);
  void SetConfig(NetworkConfig config);

  // --- answers on their way --------------------------------------------------------------------
  // Calls `callback` after `latencyMs`, on the thread the main-thread option names then.
  void Schedule(int latencyMs, Task callback);
  // SDK work that must happen on the main thread at its point of the frame (screen changes asked
  // for from the worker).
  void ScheduleOnMain(Task work);
  // From any thread: runs at the SDK's point of the next frame, after those enqueued before.
  void Enqueue(Task&& action);

  // --- the SDK's point of the frame (main thread) ------------------------------------------------
  void BeginFrame(World* world, uint64_t frame, int screenWidth, int screenHeight);
  void RunFramePoint();

  // --- helpers for the public classes ----------------------------------------------------------
  int NextId() { return ++nextId_; }
  LoadOutcome NextOutcome(AdFormat format);
  std::string NewResponseId(AdFormat format);
  // Notes a load for AdsSystem::Loads (state locked).
  void RecordLoadLocked(AdFormat format, const std::string& adUnitId, const AdRequest& request);
  // The screen's pixels per dp.
  static double DpScale(int width, int height);
  // The screen size in pixels the SDK last saw (1280 x 800 before a frame).
  int screenWidth = 1280, screenHeight = 800;
  // What the screen shows (banners shown and loaded, whatever covers the game) has changed:
  // called, state locked, by everything that changes it, so the screen can skip unchanged frames.
  void ShownChanged() { shown_.fetch_add(1, std::memory_order_release); }
  uint64_t shown() const { return shown_.load(std::memory_order_acquire); }

  std::mutex mutex;
  NetworkConfig config;
  RequestConfiguration requestConfiguration;
  std::atomic<bool> eventsOnMain{false};
  std::thread::id mainThread;
  World* world = nullptr;
  AdsSetup setup;
  OffMainThreadReaction offMainReaction;

  // Initialisation.
  enum class InitPhase { NotStarted, Starting, Done } initPhase = InitPhase::NotStarted;
  std::shared_ptr<const InitializationStatus> initStatus;
  std::vector<std::function<void(std::shared_ptr<const InitializationStatus>)>> initHandlers;

  // Consent.
  ConsentStatus consentStatus = ConsentStatus::Unknown;
  std::vector<ConsentRequestParameters> consentRequests;

  // What the SDK knows, by number.
  std::map<int, BannerState> banners;
  std::map<int, AdState> ads;
  std::vector<Modal> modals;
  // Every load asked of the network, for tests and tools.
  std::vector<AdsSystem::LoadRecord> loads;

 private:
  struct Pending {
    uint64_t dueFrame;
    uint64_t seq;
    bool mainOnly;
    Task call;
  };
  struct Action {
    uint64_t frame;
    Task run;
  };
  static Core* Make();
  void ResetLocked();
  // 1. of the frame point: the actions enqueued before this frame, in enqueue order.
  void RunDueActions(uint64_t now);
  // Lowers the frame from which the frame point has answers to deliver (answersLock_ held).
  void WorkFrom(uint64_t frame);
  void AddPending(Pending&& answer);
  // The frame point's answers left after it ran (answersLock_ held).
  void RecountWorkLocked();
  void Deliver(Task& call);
  uint64_t FramesFor(int latencyMs) const;

  int nextId_ = 0;
  std::atomic<uint64_t> frame_{0};
  // The answers on their way, apart from the rest of the state for the same reason as the queue
  // below: an ad event a frame would otherwise cost two mutexes a frame. Guarded by answersLock_,
  // which may be taken with `mutex` held, never the other way round.
  SpinLock answersLock_;
  uint64_t nextSeq_ = 0;
  std::vector<Pending> pending_;      // Frames delivery, in due order (frame, then sequence)
  std::vector<Pending> readyOnMain_;  // Worker delivery, handed to the main thread
  std::vector<Pending> delivering_;   // the frame point's batch of answers, main thread only
  // The first frame at which the frame point has an answer to deliver: most frames it has
  // nothing, and it then costs one atomic read instead of its locks.
  std::atomic<uint64_t> workFrom_{UINT64_MAX};

  // The main-thread queue, apart from the rest of the state so that an action costs no mutex.
  // Actions carry the frame they were enqueued in, so the queue is in frame order; the frame
  // point swaps out the whole queue when all of it is due (the usual case), and the two vectors
  // keep their room from frame to frame.
  SpinLock queueLock_;
  std::vector<Action> queue_;    // guarded by queueLock_
  std::vector<Action> running_;  // this frame's due actions, main thread only
  // The first frame at which an action is due (guarded by queueLock_ for writing).
  std::atomic<uint64_t> actionsFrom_{UINT64_MAX};
  std::atomic<uint64_t> shown_{0};
  std::map<int, size_t> outcomeIndex_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine::ads::detail
