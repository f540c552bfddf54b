#pragma once
// Timed sequences as C++20 coroutines, and delayed calls, both in scaled game time.
//
//   Task Blink(Object& o) { o.SetActive(true); co_await Wait(0.15); o.SetActive(false); }
//   component.StartSequence(Blink(glow));
//
// A sequence belongs to a host component. It is dropped (its frame destroyed, never resumed) when
// the host's object is deactivated or destroyed; it keeps running while the host is only disabled.
// Time scale 0 freezes every wait. `co_await child` starts another Task on the same host and
// resumes when it ends; the scheduler resumes the child itself instead of chaining frames, so
// long chains cannot overflow the stack.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;
class Object;
class Scheduler;
struct SequenceState;

using SequenceId = uint64_t;

/// The coroutine type of a timed sequence. Lazy: nothing runs until it is started or awaited.
class Task {
 public:
  struct promise_type {
    SequenceState* state = nullptr;  // set by the scheduler when the task is started
    Task get_return_object() {
      return Task{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Destroy(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a Task runs it as a child sequence of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  void Destroy() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_;
};

/// Awaitable: resume after `seconds` of scaled time (0 means the next frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};
/// Awaitable: resume after `seconds` of real time, ignoring the time scale.
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};
/// Awaitable: resume on the next frame's scheduler tick.
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds Wait(double seconds) { return {seconds}; }
inline WaitRealSeconds WaitReal(double seconds) { return {seconds}; }
inline NextFrameAwaiter NextFrame() { return {}; }

/// One world's scheduler. Ticked once per frame after the per-frame hooks.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Starts `task` hosted by `host`: runs it now up to its first suspension.
  SequenceId Start(Component& host, Task task);
  /// Drops one sequence (and the children it awaits).
  void Stop(SequenceId id);
  /// Drops every sequence hosted by the component.
  void StopHostedBy(const Component& host);
  /// Drops every sequence whose host lives on the object or one of its descendants.
  void StopHostedUnder(const Object& object);
  bool IsRunning(SequenceId id) const;
  /// Number of live sequences (for tests and diagnostics).
  size_t Count() const;

  /// Schedules `call` on `host` after `delaySeconds` of scaled time; dropped if the host is
  /// destroyed first. `name` lets IsInvoking and CancelInvoke find it.
  void Invoke(Component& host, std::string name, double delaySeconds, std::function<void()> call);
  bool IsInvoking(const Component& host, std::string_view name) const;
  void CancelInvoke(const Component& host);

  /// Sets the scaled and real time, in seconds, that waits and delayed calls begun before the
  /// next Tick count from. The world calls it as each frame begins, before any hook runs.
  void SetClock(double now, double realNow);
  /// Resumes every sequence and delayed call due at scaled time `now` / real time `realNow`.
  void Tick(double now, double realNow);
  /// Drops everything (scene teardown in tests, world destruction).
  void Clear();

  /// The scheduler whose Start or Tick is running (awaitables find their scheduler here).
  static Scheduler* Current();

 private:
  friend struct WaitSeconds;
  friend struct WaitRealSeconds;
  friend struct NextFrameAwaiter;
  friend class Task;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
