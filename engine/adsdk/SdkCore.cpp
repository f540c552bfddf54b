#include "engine/adsdk/SdkCore.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine::ads::detail {

// --- the worker thread
// ----------------------------------------------------------------------------

void Worker::Post(Clock::time_point due, std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  jobs_.push_back({due, nextSeq_++, std::move(job)});
  wake_.notify_all();
}

void Worker::RunAndWait(std::function<void()> job) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  Post(Clock::now(), [&] {
    job();
    done.set_value();
  });
  finished.wait();
}

void Worker::Stop() {
  std::thread joined;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    wake_.notify_all();
    joined = std::move(thread_);
  }
  if (!joined.joinable()) return;
  // A handler on the worker that tears the SDK down cannot wait for its own thread.
  if (joined.get_id() == std::this_thread::get_id())
    joined.detach();
  else
    joined.join();
}

void Worker::Loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (first->due > Clock::now()) {
      // A copy: the wait lets go of the lock, and a job posted meanwhile may move the list.
      const Clock::time_point due = first->due;
      wake_.wait_until(lock, due);
      continue;
    }
    std::function<void()> run = std::move(first->run);
    jobs_.erase(first);
    lock.unlock();
    run();
    lock.lock();
  }
}

// --- the shared state
// -----------------------------------------------------------------------------

Core& Core::Get() {
  static Core* core = [] {
    auto* made = new Core();  // never destroyed: the worker may still be finishing at exit
    StaticState::OnReset([made] { made->Attach(nullptr, made->setup); });
    return made;
  }();
  return *core;
}

void Core::Attach(World* w, AdsSetup s) {
  std::unique_ptr<Worker> old;
  {
    std::lock_guard lock(mutex);
    old = std::move(worker_);
  }
  old.reset();  // joins, with the state unlocked so a running handler can finish
  std::lock_guard lock(mutex);
  world = w;
  setup = std::move(s);
  mainThread = std::this_thread::get_id();
  ResetLocked();
}

void Core::Detach(World* w) {
  std::unique_ptr<Worker> old;
  {
    std::lock_guard lock(mutex);
    if (world != w) return;
    old = std::move(worker_);
  }
  old.reset();
  std::lock_guard lock(mutex);
  world = nullptr;
  ResetLocked();
}

void Core::ResetLocked() {
  std::string unused;
  config = *NetworkConfig::Read(nlohmann::json::object(), &unused);
  requestConfiguration = {};
  eventsOnMain = false;
  initPhase = InitPhase::NotStarted;
  initStatus.reset();
  initHandlers.clear();
  consentStatus = ConsentStatus::Unknown;
  consentRequests.clear();
  banners.clear();
  ads.clear();
  modals.clear();
  loads.clear();
  pending_.clear();
  readyOnMain_.clear();
  queue_.clear();
  workFrom_ = UINT64_MAX;
  ShownChanged();
  outcomeIndex_.clear();
  nextSeq_ = 0;
  frame_ = 0;
  worker_ = std::make_unique<Worker>();
}

void Core::SetConfig(NetworkConfig c) {
  std::lock_guard lock(mutex);
  config = std::move(c);
  outcomeIndex_.clear();
}

uint64_t Core::FramesFor(int latencyMs) const {
  if (latencyMs <= 0) return 0;
  const double frameMs = setup.frameSeconds * 1000.0;
  if (frameMs <= 0) return 0;
  // A hair under a whole frame still rounds to it: 1000 / 60 * 6 must be 6 frames, not 7.
  return static_cast<uint64_t>(std::ceil(latencyMs / frameMs - 1e-9));
}

void Core::Schedule(int latencyMs, std::function<void()> callback) {
  std::lock_guard lock(mutex);
  if (setup.delivery == Delivery::Frames) {
    const uint64_t due = frame_ + FramesFor(latencyMs);
    pending_.push_back({due, nextSeq_++, false, std::move(callback)});
    WorkFrom(due);
    return;
  }
  worker_->Post(Clock::now() + std::chrono::milliseconds(std::max(0, latencyMs)),
                [this, callback = std::move(callback)] {
                  if (eventsOnMain) {
                    std::lock_guard relock(mutex);
                    readyOnMain_.push_back(callback);
                    WorkFrom(0);
                    return;
                  }
                  callback();
                });
}

void Core::ScheduleOnMain(std::function<void()> work) {
  std::lock_guard lock(mutex);
  if (setup.delivery == Delivery::Frames) {
    pending_.push_back({frame_, nextSeq_++, true, std::move(work)});
    WorkFrom(frame_);
  } else {
    readyOnMain_.push_back(std::move(work));
    WorkFrom(0);
  }
}

void Core::WorkFrom(uint64_t frame) {
  if (frame < workFrom_.load(std::memory_order_relaxed))
    workFrom_.store(frame, std::memory_order_release);
}

void Core::RecountWorkLocked() {
  uint64_t from = UINT64_MAX;
  if (!queue_.empty()) from = queue_.front().frame + 1;  // an action waits for the next frame
  for (const Pending& p : pending_) from = std::min(from, p.dueFrame);
  if (!readyOnMain_.empty()) from = 0;
  workFrom_.store(from, std::memory_order_release);
}

void Core::Enqueue(std::function<void()> action) {
  std::lock_guard lock(mutex);
  queue_.push_back({frame_, std::move(action)});
  WorkFrom(frame_ + 1);
}

void Core::BeginFrame(World* w, uint64_t frame, int width, int height) {
  std::lock_guard lock(mutex);
  world = w;  // a reset of the process state between tests lets go of the world
  frame_ = frame;
  screenWidth = width;
  screenHeight = height;
}

void Core::Deliver(std::function<void()> call) {
  if (eventsOnMain) {
    call();
    return;
  }
  Worker* worker = nullptr;
  {
    std::lock_guard lock(mutex);
    worker = worker_.get();
  }
  worker->RunAndWait(call);
}

void Core::RunFramePoint() {
  const uint64_t now = frame_;
  if (workFrom_.load(std::memory_order_acquire) > now) return;
  // 1. The actions enqueued before this frame, taken in one go (an ad event often brings
  // several); those they enqueue carry this frame's number and wait for the next one.
  {
    std::lock_guard lock(mutex);
    while (!queue_.empty() && queue_.front().frame < now) {
      running_.push_back(std::move(queue_.front().run));
      queue_.pop_front();
    }
    // With no answer due either, the count is brought up to date here; whatever the actions
    // ask for lowers it again.
    const bool answersDue =
        setup.delivery == Delivery::Worker
            ? !readyOnMain_.empty()
            : std::any_of(pending_.begin(), pending_.end(),
                          [now](const Pending& p) { return p.dueFrame <= now; });
    if (!answersDue) RecountWorkLocked();
  }
  for (size_t i = 0; i < running_.size(); ++i)
    if (running_[i]) running_[i]();
  running_.clear();
  if (workFrom_.load(std::memory_order_acquire) > now) return;
  // 2. The network's answers due by now, oldest first; an answer due at once that a handler asks
  // for comes in this same pass.
  for (;;) {
    Pending next;
    {
      std::lock_guard lock(mutex);
      if (setup.delivery == Delivery::Worker) {
        if (readyOnMain_.empty()) {
          RecountWorkLocked();
          break;
        }
        next.call = std::move(readyOnMain_.front());
        next.mainOnly = true;
        readyOnMain_.pop_front();
      } else {
        auto due = std::min_element(
            pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
              return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.seq < b.seq;
            });
        if (due == pending_.end() || due->dueFrame > now) {
          RecountWorkLocked();
          break;
        }
        next = std::move(*due);
        pending_.erase(due);
      }
    }
    if (next.mainOnly)
      next.call();
    else
      Deliver(std::move(next.call));
  }
}

LoadOutcome Core::NextOutcome(AdFormat format) {
  const FormatConfig& f = config.Of(format);
  size_t& index = outcomeIndex_[static_cast<int>(format)];
  LoadOutcome o = f.results[std::min(index, f.results.size() - 1)];
  ++index;
  return o;
}

std::string Core::NewResponseId(AdFormat format) {
  return std::string("sim-") + AdFormatName(format) + "-" + std::to_string(NextId());
}

}  // namespace engine::ads::detail

namespace engine::ads::detail {

void Core::RecordLoadLocked(AdFormat format, const std::string& adUnitId,
                            const AdRequest& request) {
  loads.push_back({format, adUnitId, request, requestConfiguration.testDeviceIds});
  Log::Debug(std::string("ads: ") + AdFormatName(format) + " load for " + adUnitId);
}

double Core::DpScale(int width, int height) {
  // The design screen (1280 x 800) has one pixel per dp; other screens scale with their short
  // side, as a phone's density grows with its resolution.
  const int shortSide = std::min(width, height);
  return shortSide > 0 ? shortSide / 800.0 : 1.0;
}

}  // namespace engine::ads::detail
