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

// The heap's order: the soonest due on top, ties in scheduling order.
bool FiresLater(const DelayedCall& a, const DelayedCall& b) {
  if (a.dueAt != b.dueAt) return a.dueAt > b.dueAt;
  return a.order > b.order;
}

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
  // Delayed calls waiting, as a heap on due time: every spawned copy waits on its own delayed
  // Destroy, and a frame should look only at the few that are due, not at a thousand.
  std::vector<DelayedCall> calls;
  // The calls of the tick being fired: still visible to IsInvoking and CancelInvoke.
  std::vector<DelayedCall> firing;
  // Calls marked done while still in the heap, and sequences marked dead but not yet dropped:
  // Purge has nothing to do while both are zero.
  size_t doneCalls = 0;
  bool deadSequences = false;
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

  void MarkDone(DelayedCall& c) {
    if (c.done) return;
    c.done = true;
    ++doneCalls;
  }
  void Cancel(SequenceState& s) {
    s.cancelled = true;
    deadSequences = true;
  }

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
      Cancel(s);
      return;
    }
    if (s.cancelled) {
      deadSequences = true;
      return;
    }
    if (s.frames.back() != top) continue;  // it awaited a child: the child runs at once
    if (!top.done()) return;               // waiting
    // A child ended: destroying a finished frame is safe, and its parent goes on at once.
    top.destroy();
    s.frames.pop_back();
  }
  if (s.frames.empty()) {
    s.finished = true;
    deadSequences = true;
  }
}

void Scheduler::Impl::FireDueCalls() {
  // Popped in due order, ties in scheduling order: the order calls due in the same tick run in.
  // One scheduled in this very frame is not due before the next tick even when its time has
  // come; it goes back on the heap.
  std::vector<DelayedCall> notYet;
  while (!calls.empty() && now >= calls.front().dueAt - kTimeTolerance) {
    std::pop_heap(calls.begin(), calls.end(), FiresLater);
    DelayedCall c = std::move(calls.back());
    calls.pop_back();
    if (c.done) {
      --doneCalls;
    } else if (tick < c.earliestTick) {
      notYet.push_back(std::move(c));
    } else {
      firing.push_back(std::move(c));
    }
  }
  for (DelayedCall& c : notYet) {
    calls.push_back(std::move(c));
    std::push_heap(calls.begin(), calls.end(), FiresLater);
  }
  if (firing.empty()) return;
  // By index: a call may schedule more (onto the heap) or cancel one of these.
  for (size_t i = 0; i < firing.size(); ++i) {
    if (firing[i].done) continue;  // cancelled by an earlier call
    firing[i].done = true;
    if (!firing[i].host) continue;
    auto call = std::move(firing[i].call);
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("Delayed call " + firing[i].name + " failed: " + e.what());
    }
  }
  firing.clear();
}

void Scheduler::Impl::Purge() {
  // Destroying frames runs their locals' destructors, which may start or stop sequences: keep
  // going until a round finds nothing to drop.
  while (true) {
    if (doneCalls > 0) {
      std::erase_if(calls, [](const DelayedCall& c) { return c.done; });
      std::make_heap(calls.begin(), calls.end(), FiresLater);
      doneCalls = 0;
    }
    if (!deadSequences) return;
    deadSequences = false;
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
  if (SequenceState* s = impl_->FindSequence(id)) impl_->Cancel(*s);
  impl_->PurgeIfIdle();
}

void Scheduler::StopHostedBy(const Component& host) {
  for (auto& s : impl_->sequences)
    if (s->host.Get() == &host) impl_->Cancel(*s);
  impl_->PurgeIfIdle();
}

void Scheduler::StopHostedUnder(const Object& object) {
  for (auto& s : impl_->sequences) {
    const Component* host = s->host.Get();
    if (!host || !host->object_) {
      impl_->Cancel(*s);
      continue;
    }
    for (const Object* o = host->object_; o; o = o->transform().parent()) {
      if (o == &object) {
        impl_->Cancel(*s);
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
  std::push_heap(m.calls.begin(), m.calls.end(), FiresLater);
}

bool Scheduler::IsInvoking(const Component& host, std::string_view name) const {
  for (const auto* list : {&impl_->calls, &impl_->firing})
    for (const DelayedCall& c : *list)
      if (!c.done && c.name == name && c.host.Get() == &host) return true;
  return false;
}

void Scheduler::CancelInvoke(const Component& host) {
  for (DelayedCall& c : impl_->calls)
    if (c.host.Get() == &host) impl_->MarkDone(c);
  for (DelayedCall& c : impl_->firing)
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
      m.Cancel(s);
      continue;
    }
    if (m.Due(s)) m.Run(s);
  }
  m.FireDueCalls();
  --m.depth;
  m.PurgeIfIdle();
}

void Scheduler::Clear() {
  for (auto& s : impl_->sequences) impl_->Cancel(*s);
  for (DelayedCall& c : impl_->calls) impl_->MarkDone(c);
  for (DelayedCall& c : impl_->firing) c.done = true;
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
