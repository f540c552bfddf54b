#include "engine/adsdk/SdkCore.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine::ads::detail {

// --- the worker thread
// ----------------------------------------------------------------------------

void Worker::Post(Clock::time_point due, Task job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  jobs_.push_back({due, nextSeq_++, std::move(job)});
  wake_.notify_all();
}

void Worker::RunAndWait(Task& job) {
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
    Task run = std::move(first->run);
    jobs_.erase(first);
    lock.unlock();
    run();
    lock.lock();
  }
}

// --- the shared state
// -----------------------------------------------------------------------------

Core* Core::Make() {
  auto* made = new Core();  // never destroyed: the worker may still be finishing at exit
  StaticState::OnReset([made] { made->Attach(nullptr, made->setup); });
  return made;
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
  {
    std::lock_guard answers(answersLock_);
    pending_.clear();
    readyOnMain_.clear();
    workFrom_ = UINT64_MAX;
    nextSeq_ = 0;
  }
  {
    std::lock_guard queued(queueLock_);
    queue_.clear();
    actionsFrom_.store(UINT64_MAX, std::memory_order_release);
  }
  ShownChanged();
  outcomeIndex_.clear();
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

void Core::Schedule(int latencyMs, Task callback) {
  // Only the main thread changes the set-up, and never while the worker runs.
  if (setup.delivery == Delivery::Frames) {
    const uint64_t due = frame_.load(std::memory_order_acquire) + FramesFor(latencyMs);
    std::lock_guard lock(answersLock_);
    AddPending({due, nextSeq_++, false, std::move(callback)});
    WorkFrom(due);
    return;
  }
  std::lock_guard lock(mutex);
  worker_->Post(Clock::now() + std::chrono::milliseconds(std::max(0, latencyMs)),
                [this, callback = std::move(callback)]() mutable {
                  if (eventsOnMain) {
                    std::lock_guard answers(answersLock_);
                    readyOnMain_.push_back({0, 0, true, std::move(callback)});
                    WorkFrom(0);
                    return;
                  }
                  callback();
                });
}

void Core::ScheduleOnMain(Task work) {
  std::lock_guard lock(answersLock_);
  if (setup.delivery == Delivery::Frames) {
    const uint64_t now = frame_.load(std::memory_order_acquire);
    AddPending({now, nextSeq_++, true, std::move(work)});
    WorkFrom(now);
  } else {
    readyOnMain_.push_back({0, 0, true, std::move(work)});
    WorkFrom(0);
  }
}

void Core::AddPending(Pending&& answer) {
  // Kept in due order: almost always at the end, since most answers are asked for at once or
  // with one latency.
  auto at = pending_.end();
  while (at != pending_.begin() && std::prev(at)->dueFrame > answer.dueFrame) --at;
  pending_.insert(at, std::move(answer));
}

void Core::WorkFrom(uint64_t frame) {
  if (frame < workFrom_.load(std::memory_order_relaxed))
    workFrom_.store(frame, std::memory_order_release);
}

void Core::RecountWorkLocked() {
  uint64_t from = pending_.empty() ? UINT64_MAX : pending_.front().dueFrame;
  if (!readyOnMain_.empty()) from = 0;
  workFrom_.store(from, std::memory_order_release);
}

void Core::Enqueue(Task&& action) {
  std::lock_guard lock(queueLock_);
  const uint64_t frame = frame_.load(std::memory_order_acquire);
  queue_.emplace_back(frame, std::move(action));
  // An action waits for the frame after the one it came in.
  if (frame + 1 < actionsFrom_.load(std::memory_order_relaxed))
    actionsFrom_.store(frame + 1, std::memory_order_release);
}

void Core::BeginFrame(World* w, uint64_t frame, int width, int height) {
  frame_.store(frame, std::memory_order_release);
  // Only the main thread writes these, so it may read them unlocked; most frames they stand.
  if (world == w && screenWidth == width && screenHeight == height) return;
  std::lock_guard lock(mutex);
  world = w;  // a reset of the process state between tests lets go of the world
  screenWidth = width;
  screenHeight = height;
}

void Core::Deliver(Task& call) {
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

void Core::RunDueActions(uint64_t now) {
  {
    std::lock_guard lock(queueLock_);
    // Those enqueued in this frame, before its point, wait for the next one.
    auto due = queue_.begin();
    while (due != queue_.end() && due->frame < now) ++due;
    if (due == queue_.end()) {
      running_.swap(queue_);
    } else {
      running_.insert(running_.end(), std::make_move_iterator(queue_.begin()),
                      std::make_move_iterator(due));
      queue_.erase(queue_.begin(), due);
    }
    actionsFrom_.store(queue_.empty() ? UINT64_MAX : queue_.front().frame + 1,
                       std::memory_order_release);
  }
  // By index: an action may enqueue more (into queue_, for the next frame), never into running_.
  for (size_t i = 0; i < running_.size(); ++i) running_[i].run();
  running_.clear();
}

void Core::RunFramePoint() {
  const uint64_t now = frame_.load(std::memory_order_acquire);
  // 1. The actions enqueued before this frame, taken in one go (an ad event often brings
  // several); those they enqueue carry this frame's number and wait for the next one.
  if (actionsFrom_.load(std::memory_order_acquire) <= now) RunDueActions(now);
  // 2. The network's answers due by now, oldest first; an answer due at once that a handler asks
  // for comes in this same pass. They are taken in batches, each in the order they were due: an
  // answer a handler asks for is due no earlier than now and was asked for later than every
  // answer of the batch, so it comes after all of them, as it would one by one.
  std::vector<Pending>& batch = delivering_;
  while (workFrom_.load(std::memory_order_acquire) <= now) {
    {
      std::lock_guard lock(answersLock_);
      if (setup.delivery == Delivery::Worker) {
        batch.swap(readyOnMain_);
      } else {
        auto late = pending_.begin();
        while (late != pending_.end() && late->dueFrame <= now) ++late;
        if (late == pending_.end()) {
          batch.swap(pending_);
        } else {
          batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(late));
          pending_.erase(pending_.begin(), late);
        }
      }
      // What the batch's handlers ask for lowers it again.
      RecountWorkLocked();
    }
    for (Pending& next : batch) {
      if (next.mainOnly)
        next.call();
      else
        Deliver(next.call);
    }
    // What the answers hold (the game's handlers among it) goes now, as it would one by one.
    batch.clear();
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
