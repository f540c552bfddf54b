#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Frame times are sums of small steps; without a tolerance a 0.5 s wait at 1/60 s frames could
// end a frame late because 30 steps add up to a hair under 0.5.
constexpr double kTimeTolerance = 1e-6;

enum class WakeKind { NextTick, Scaled, Real };

struct SequenceState {
  SequenceId id = 0;
  Scheduler* scheduler = nullptr;
  Handle<Component> host;
  // The sequence's own frame first, then the children it awaits; the last one runs.
  std::vector<Task::Handle> frames;
  WakeKind wake = WakeKind::NextTick;
  double wakeAt = 0;
  uint64_t earliestTick = 0;
  std::exception_ptr error;
  bool cancelled = false;
  bool finished = false;
  bool dead() const { return cancelled || finished; }
};

namespace {

struct DelayedCall {
  Handle<Component> host;
  std::string name;
  double dueAt = 0;
  uint64_t earliestTick = 0;
  uint64_t order = 0;
  std::function<void()> call;
  bool done = false;
};

Scheduler* gCurrent = nullptr;

class CurrentScope {
 public:
  explicit CurrentScope(Scheduler* s) : previous_(gCurrent) { gCurrent = s; }
  ~CurrentScope() { gCurrent = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  Scheduler* previous_;
};

std::string HostLabel(const Handle<Component>& host) {
  const Component* c = host.Get();
  if (!c) return "a removed component";
  std::string label = c->type() ? c->type()->name : std::string("a component");
  return label + " on \"" + c->object().name + "\"";
}

std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

struct Scheduler::Impl {
  std::vector<std::unique_ptr<SequenceState>> sequences;
  std::vector<DelayedCall> calls;
  SequenceId nextId = 1;
  uint64_t nextCallOrder = 0;
  uint64_t tick = 0;
  double now = 0, realNow = 0;
  // SetClock opened a frame whose Tick is still ahead: what waits now must skip that Tick, or
  // "next frame" would come within the same frame.
  bool tickAhead = false;
  // Resume loops running. Frames are destroyed only when it is back to 0, never while running.
  int depth = 0;

  uint64_t NextTick() const { return tick + (tickAhead ? 2 : 1); }

  void Sleep(SequenceState& s, WakeKind kind, double seconds) {
    s.wake = kind;
    s.earliestTick = NextTick();
    s.wakeAt = (kind == WakeKind::Real ? realNow : now) + std::max(0.0, seconds);
  }

  bool Due(const SequenceState& s) const {
    if (tick < s.earliestTick) return false;
    switch (s.wake) {
      case WakeKind::NextTick:
        return true;
      case WakeKind::Scaled:
        return now >= s.wakeAt - kTimeTolerance;
      case WakeKind::Real:
        return realNow >= s.wakeAt - kTimeTolerance;
    }
    return true;
  }

  void Run(SequenceState& s);
  void FireDueCalls();
  void Purge();
  void PurgeIfIdle() {
    if (depth == 0) Purge();
  }
  SequenceState* FindSequence(SequenceId id) const {
    for (const auto& s : sequences)
      if (s->id == id) return s.get();
    return nullptr;
  }
};

void Scheduler::Impl::Run(SequenceState& s) {
  while (!s.dead() && !s.frames.empty()) {
    Task::Handle top = s.frames.back();
    // An awaitable of another kind that suspends without saying when resumes next frame.
    s.wake = WakeKind::NextTick;
    s.earliestTick = NextTick();
    top.resume();
    if (s.error) {
      Log::Error("Sequence of " + HostLabel(s.host) + " stopped: " + ExceptionText(s.error));
      s.cancelled = true;
      return;
    }
    if (s.cancelled) return;
    if (s.frames.back() != top) continue;  // it awaited a child: the child runs at once
    if (!top.done()) return;               // waiting
    // A child ended: destroying a finished frame is safe, and its parent goes on at once.
    top.destroy();
    s.frames.pop_back();
  }
  if (s.frames.empty()) s.finished = true;
}

void Scheduler::Impl::FireDueCalls() {
  std::vector<size_t> due;
  for (size_t i = 0; i < calls.size(); ++i) {
    const DelayedCall& c = calls[i];
    if (!c.done && tick >= c.earliestTick && now >= c.dueAt - kTimeTolerance) due.push_back(i);
  }
  // Calls due in the same tick go in the order of their due times, ties in scheduling order.
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    if (calls[a].dueAt != calls[b].dueAt) return calls[a].dueAt < calls[b].dueAt;
    return calls[a].order < calls[b].order;
  });
  for (size_t i : due) {
    if (calls[i].done) continue;  // cancelled by an earlier call
    calls[i].done = true;
    if (!calls[i].host) continue;
    // Moved out: the call may schedule more, which can move the vector under us.
    auto call = std::move(calls[i].call);
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("Delayed call " + calls[i].name + " failed: " + e.what());
    }
  }
}

void Scheduler::Impl::Purge() {
  // Destroying frames runs their locals' destructors, which may start or stop sequences: keep
  // going until a round finds nothing to drop.
  while (true) {
    std::erase_if(calls, [](const DelayedCall& c) { return c.done; });
    std::vector<std::unique_ptr<SequenceState>> dropped;
    for (auto& s : sequences)
      if (s->dead()) dropped.push_back(std::move(s));
    std::erase(sequences, nullptr);
    if (dropped.empty()) return;
    ++depth;
    for (auto& s : dropped) {
      while (!s->frames.empty()) {
        s->frames.back().destroy();
        s->frames.pop_back();
      }
    }
    --depth;
  }
}

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
  Clear();
  impl_->depth = 0;
  impl_->Purge();
}

SequenceId Scheduler::Start(Component& host, Task task) {
  if (!task.valid()) return 0;
  Task::Handle frame = task.Release();
  if (frame.done()) {
    frame.destroy();
    return 0;
  }
  Impl& m = *impl_;
  auto state = std::make_unique<SequenceState>();
  SequenceState& s = *state;
  s.id = m.nextId++;
  s.scheduler = this;
  s.host = &host;
  frame.promise().state = &s;
  s.frames.push_back(frame);
  m.sequences.push_back(std::move(state));

  const SequenceId id = s.id;
  CurrentScope scope(this);
  ++m.depth;
  m.Run(s);
  --m.depth;
  m.PurgeIfIdle();
  return id;
}

void Scheduler::Stop(SequenceId id) {
  if (SequenceState* s = impl_->FindSequence(id)) s->cancelled = true;
  impl_->PurgeIfIdle();
}

void Scheduler::StopHostedBy(const Component& host) {
  for (auto& s : impl_->sequences)
    if (s->host.Get() == &host) s->cancelled = true;
  impl_->PurgeIfIdle();
}

void Scheduler::StopHostedUnder(const Object& object) {
  for (auto& s : impl_->sequences) {
    const Component* host = s->host.Get();
    if (!host || !host->object_) {
      s->cancelled = true;
      continue;
    }
    for (const Object* o = host->object_; o; o = o->transform().parent()) {
      if (o == &object) {
        s->cancelled = true;
        break;
      }
    }
  }
  impl_->PurgeIfIdle();
}

bool Scheduler::IsRunning(SequenceId id) const {
  const SequenceState* s = impl_->FindSequence(id);
  return s && !s->dead();
}

size_t Scheduler::Count() const {
  return std::count_if(impl_->sequences.begin(), impl_->sequences.end(),
                       [](const auto& s) { return !s->dead(); });
}

void Scheduler::Invoke(Component& host, std::string name, double delaySeconds,
                       std::function<void()> call) {
  Impl& m = *impl_;
  DelayedCall c;
  c.host = &host;
  c.name = std::move(name);
  c.dueAt = m.now + std::max(0.0, delaySeconds);
  c.earliestTick = m.NextTick();
  c.order = m.nextCallOrder++;
  c.call = std::move(call);
  m.calls.push_back(std::move(c));
}

bool Scheduler::IsInvoking(const Component& host, std::string_view name) const {
  for (const DelayedCall& c : impl_->calls)
    if (!c.done && c.name == name && c.host.Get() == &host) return true;
  return false;
}

void Scheduler::CancelInvoke(const Component& host) {
  for (DelayedCall& c : impl_->calls)
    if (c.host.Get() == &host) c.done = true;
  impl_->PurgeIfIdle();
}

void Scheduler::SetClock(double now, double realNow) {
  impl_->now = now;
  impl_->realNow = realNow;
  impl_->tickAhead = true;
}

void Scheduler::Tick(double now, double realNow) {
  Impl& m = *impl_;
  CurrentScope scope(this);
  ++m.tick;
  m.now = now;
  m.realNow = realNow;
  m.tickAhead = false;
  ++m.depth;
  // By index: sequences started from here are appended, and wait for a later tick anyway.
  for (size_t i = 0; i < m.sequences.size(); ++i) {
    SequenceState& s = *m.sequences[i];
    if (s.dead()) continue;
    if (!s.host) {
      s.cancelled = true;
      continue;
    }
    if (m.Due(s)) m.Run(s);
  }
  m.FireDueCalls();
  --m.depth;
  m.PurgeIfIdle();
}

void Scheduler::Clear() {
  for (auto& s : impl_->sequences) s->cancelled = true;
  for (DelayedCall& c : impl_->calls) c.done = true;
  impl_->PurgeIfIdle();
}

Scheduler* Scheduler::Current() { return gCurrent; }

// --- the coroutine side ----------------------------------------------------------------------

void Task::promise_type::unhandled_exception() {
  if (!state) throw;
  state->error = std::current_exception();
}

void Task::await_suspend(std::coroutine_handle<promise_type> parent) {
  SequenceState* s = parent.promise().state;
  Handle child = Release();
  if (!s) {
    // Only the scheduler can run a child; a parent it does not run never resumes.
    Log::Error("A sequence awaited a child outside the scheduler; the child is dropped");
    child.destroy();
    return;
  }
  child.promise().state = s;
  s->frames.push_back(child);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  if (SequenceState* s = h.promise().state)
    s->scheduler->impl_->Sleep(*s, WakeKind::Scaled, seconds);
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  if (SequenceState* s = h.promise().state) s->scheduler->impl_->Sleep(*s, WakeKind::Real, seconds);
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  if (SequenceState* s = h.promise().state) s->scheduler->impl_->Sleep(*s, WakeKind::NextTick, 0);
}

}  // namespace engine
