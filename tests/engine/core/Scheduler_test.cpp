// Timed sequences and delayed calls: when they resume, what freezes them, what drops them.
#include "engine/core/Scheduler.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/WorldTest.h"

using engine::Component;
using engine::NextFrame;
using engine::Object;
using engine::Task;
using engine::Time;
using engine::Wait;
using engine::WaitReal;
using engine::World;
using kstest::HookRecorder;

namespace {

// Notes the frame on which it wakes up.
Task WaitThenNote(const Time* time, double seconds, std::optional<uint64_t>* wokeOn) {
  // The optional stays empty until the wait is over. Both pointers are used after the resume, so
  // what they point to must outlive the sequence.
  co_await Wait(seconds);
  *wokeOn = time->frameCount();
}

Task WaitRealThenNote(const Time* time, double seconds, std::optional<uint64_t>* wokeOn) {
  // Counts real seconds, which the time scale does not stretch or stop.
  co_await WaitReal(seconds);
  *wokeOn = time->frameCount();
}

Task NextFrameThenNote(const Time* time, std::optional<uint64_t>* wokeOn) {
  co_await NextFrame();
  *wokeOn = time->frameCount();
}

// Counts every frame it is resumed on, for ever.
Task CountFrames(int* count) {
  // The loop has no exit, so such a sequence ends only when the scheduler drops it. The count is
  // then the number of resumes it got.
  while (true) {
    co_await NextFrame();
    // Placed after the wait, so starting the sequence does not count as a frame.
    ++*count;
  }
}

// Starts a waiting sequence from its Update, once, on the frame given.
class StartsInUpdate : public Component {
 public:
  // The test sets onFrame and seconds before that frame comes. wokeOn is written by the sequence
  // through a pointer, so the component has to stay alive while the wait runs.
  uint64_t onFrame = 0;
  double seconds = 0;
  std::optional<uint64_t> wokeOn;
  void Update() override {
    // Equality, not "at least", is what makes the start happen once; a frame number already passed
    // starts nothing.
    if (world().time().frameCount() == onFrame)
      StartSequence(WaitThenNote(&world().time(), seconds, &wokeOn));
  }
};

class Scheduler : public kstest::WorldTest {
 protected:
  // A sequence belongs to a component, so the helper puts one on a new object. HookRecorder serves
  // as that component, and its object's name can turn up in log messages.
  Component& Host(const char* name = "Host") {
    return *world().CreateObject(name).AddComponent<HookRecorder>();
  }
};

struct WaitCase {
  // Also used as the suffix of the gtest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  double seconds;
  double frameTime;
  bool startedInUpdate;
  uint64_t framesLater;  // after the frame the wait began in
  // gtest names the failing case by it instead of dumping bytes.
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class SchedulerWait : public Scheduler, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SchedulerWait, ResumesOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  const uint64_t startFrame = 5;
  std::optional<uint64_t> wokeOn;
  // A wait can begin inside the Update of frame 5 or between frames, once frame 5 is over. Both
  // count from frame 5, so one expected number serves both.
  if (c.startedInUpdate) {
    auto* starter = world().CreateObject("Starter").AddComponent<StartsInUpdate>();
    starter->onFrame = startFrame;
    starter->seconds = c.seconds;
    // 200 frames are enough for the longest case, which should wake on frame 5 + 180 = 185.
    Frames(200, c.frameTime);
    wokeOn = starter->wokeOn;
  } else {
    Component& host = Host();
    Frames(startFrame, c.frameTime);
    host.StartSequence(WaitThenNote(&world().time(), c.seconds, &wokeOn));
    Frames(200, c.frameTime);
  }
  // Fatal, because the next line reads the value.
  ASSERT_TRUE(wokeOn.has_value());
  EXPECT_EQ(*wokeOn, startFrame + c.framesLater);
}

// At 1/60 s a frame, 0.5 s is 30 frames, so a wait begun on frame 5 ends on 35. At 1/30 s, 0.11 s
// is not over after three frames (0.1 s) but is after four (0.133 s), so it ends on 9. Zero and
// very short waits still take one frame. The 180-frame case would expose rounding errors that
// build up as frame times are added.
const WaitCase kWaitCases[] = {
    {"HalfSecondIsThirtyFrames", 0.5, 1.0 / 60, false, 30},
    {"HalfSecondFromUpdateIsThirtyFrames", 0.5, 1.0 / 60, true, 30},
    {"OneFrameLong", 1.0 / 60, 1.0 / 60, false, 1},
    {"ZeroIsTheNextFrame", 0, 1.0 / 60, false, 1},
    {"ZeroFromUpdateIsTheNextFrame", 0, 1.0 / 60, true, 1},
    {"ThreeSecondsDoNotDrift", 3.0, 1.0 / 60, false, 180},
    {"ShorterThanAFrame", 0.001, 1.0 / 30, false, 1},
    {"BetweenFramesRoundsUp", 0.11, 1.0 / 30, true, 4},
};

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerWait, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduler, StartRunsAtOnceUpToTheFirstWaitAndNextFrameIsTheNextTick) {
  Component& host = Host();
  std::optional<uint64_t> wokeOn;
  Frames(3);
  // The sequence runs inside this call as far as its first wait and is then counted by the
  // scheduler. Begun after frame 3, it resumes on frame 4.
  host.StartSequence(NextFrameThenNote(&world().time(), &wokeOn));
  EXPECT_FALSE(wokeOn.has_value());
  EXPECT_EQ(world().scheduler().Count(), 1u);
  Frames(1);
  EXPECT_EQ(wokeOn, 4u);
  EXPECT_EQ(world().scheduler().Count(), 0u) << "a finished sequence is gone";
}

TEST_F(Scheduler, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
  Component& host = Host();
  std::optional<uint64_t> scaled, real;
  host.StartSequence(WaitThenNote(&world().time(), 0.5, &scaled));
  host.StartSequence(WaitRealThenNote(&world().time(), 0.5, &real));
  // Set before the first frame, so the scaled wait makes no progress at all while the real one
  // runs its 30 frames.
  world().time().SetTimeScale(0);
  Frames(100);
  EXPECT_FALSE(scaled.has_value());
  EXPECT_EQ(real, 30u);

  world().time().SetTimeScale(1);
  Frames(30);
  // 100 frozen frames plus the 30 that make up 0.5 s give 130; a wait measured in real time would
  // have ended on 30.
  EXPECT_EQ(scaled, 130u) << "the frozen frames did not count";
}

struct DropCase {
  const char* name;
  // Gets the world, the host object and the host component, so a case can act on any of the three
  // between two frames.
  std::function<void(World&, Object& host, Component& hostComponent)> act;
  int countAfter;  // 2 frames before the change, 3 after: 5 means it kept running
  // gtest names the failing case by it instead of dumping bytes.
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class SchedulerDrop : public Scheduler, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SchedulerDrop, SequenceFollowsItsHost) {
  // The parent is there for the case that deactivates an ancestor of the host.
  Object& parent = world().CreateObject("Parent");
  Object& host = world().CreateObject("Host", &parent);
  Component& hostComponent = *host.AddComponent<HookRecorder>();
  int count = 0;
  hostComponent.StartSequence(CountFrames(&count));
  Frames(2);
  // Shows that the sequence was running before the change; without it, a low count later could
  // mean that it had not started.
  ASSERT_EQ(count, 2);

  GetParam().act(world(), host, hostComponent);
  Frames(3);
  EXPECT_EQ(count, GetParam().countAfter);
  // Only 2 + 3 = 5 resumes mean that it survived and is still held; a lower count must also leave
  // the scheduler empty, not holding a sequence that no longer resumes.
  EXPECT_EQ(world().scheduler().Count(), GetParam().countAfter == 5 ? 1u : 0u);
}

// Disabling the component keeps the sequence, while deactivating its object or an ancestor drops
// it at once, leaving the count at 2. The two destroy cases reach 3 because the host lives to the
// end of the next frame.
const DropCase kDropCases[] = {
    {"KeptWhileTheHostIsDisabled", [](World&, Object&, Component& c) { c.SetEnabled(false); }, 5},
    {"DroppedWhenTheHostObjectIsDeactivated",
     [](World&, Object& o, Component&) { o.SetActive(false); }, 2},
    {"NotRestartedByReactivation",
     [](World&, Object& o, Component&) {
       // The first call drops the sequence for good, so switching the object on again in the same
       // breath does not bring it back.
       o.SetActive(false);
       o.SetActive(true);
     },
     2},
    {"DroppedWhenAnAncestorIsDeactivated",
     [](World&, Object& o, Component&) { o.transform().parent()->SetActive(false); }, 2},
    // Destruction takes effect at the end of the frame: one more resume before that.
    {"DroppedWhenTheHostObjectIsDestroyed", [](World& w, Object& o, Component&) { w.Destroy(o); },
     3},
    {"DroppedWhenTheHostComponentIsDestroyed",
     [](World& w, Object&, Component& c) { w.Destroy(c); }, 3},
    {"DroppedByStopAllSequences", [](World&, Object&, Component& c) { c.StopAllSequences(); }, 2},
};

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerDrop, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduler, RefusesToStartOnAnInactiveObject) {
  Object& o = world().CreateObject("Asleep");
  Component& host = *o.AddComponent<HookRecorder>();
  o.SetActive(false);
  int count = 0;
  // An id of 0 means that no sequence was started. The refused one must not linger in the
  // scheduler, waiting for the object to wake.
  EXPECT_EQ(host.StartSequence(CountFrames(&count)), 0u);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Asleep"));
  EXPECT_EQ(world().scheduler().Count(), 0u);
}

Task Child(const Time* time, std::vector<std::string>* notes) {
  notes->push_back("child begins on " + std::to_string(time->frameCount()));
  // 0.1 s is six frames of 1/60 s, so a child that begins on frame 1 ends on frame 7.
  co_await Wait(0.1);
  notes->push_back("child ends on " + std::to_string(time->frameCount()));
}

Task Parent(const Time* time, std::vector<std::string>* notes) {
  notes->push_back("parent begins");
  auto child = Child(time, notes);
  // The parent stays suspended until the child has run to its end, then goes on in that same
  // frame; handing control back costs no extra frame.
  co_await child;
  notes->push_back("parent goes on on " + std::to_string(time->frameCount()));
  // Waiting again after the child has ended shows that the parent is still scheduled in its own
  // right: resumed on 7, it ends on 8.
  co_await NextFrame();
  notes->push_back("parent ends on " + std::to_string(time->frameCount()));
}

TEST_F(Scheduler, AwaitedChildRunsAtOnceAndItsParentGoesOnWhenItEnds) {
  Component& host = Host();
  std::vector<std::string> notes;
  Frames(1);
  host.StartSequence(Parent(&world().time(), &notes));
  Frames(10);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"parent begins", "child begins on 1", "child ends on 7",
                                      "parent goes on on 7", "parent ends on 8"}));
}

Task Nest(int depth, int* deepest) {
  *deepest = std::max(*deepest, depth);
  // The innermost level waits one frame, which keeps every level above it suspended until then.
  if (depth == 0) {
    co_await NextFrame();
    co_return;
  }
  // Each level holds the one below and awaits it, so the depth lies in suspended coroutines rather
  // than in nested calls.
  auto inner = Nest(depth - 1, deepest);
  co_await inner;
}

TEST_F(Scheduler, DeepChainsOfChildrenDoNotGrowTheStack) {
  Component& host = Host();
  int deepest = 0;
  // From depth 20000 down to 0 this makes 20001 nested sequences. If starting or finishing one
  // took a call inside the call of its neighbour, a chain this long could exhaust the stack.
  auto id = host.StartSequence(Nest(20000, &deepest));
  EXPECT_EQ(deepest, 20000);
  EXPECT_TRUE(world().scheduler().IsRunning(id));
  // One frame ends the innermost wait, and the whole chain must then finish within that frame,
  // level by level, up to the sequence that the id stands for.
  Frames(1);
  EXPECT_FALSE(world().scheduler().IsRunning(id));
}

Task DestroyOwnHost(Object* host, std::vector<std::string>* notes) {
  co_await NextFrame();
  // Destruction waits for the end of the frame, so the host still exists while the rest of this
  // step runs.
  host->world().Destroy(*host);
  notes->push_back("still running after Destroy");
  co_await NextFrame();
  notes->push_back("resumed after its host was gone");
}

Task DeactivateOwnHost(Object* host, std::vector<std::string>* notes) {
  co_await NextFrame();
  // Deactivation drops the host's sequences, including the one now running. It must still get as
  // far as its next wait, and its coroutine cannot be freed while it is executing.
  host->SetActive(false);
  notes->push_back("still running after SetActive(false)");
  co_await NextFrame();
  notes->push_back("resumed after its host was deactivated");
}

TEST_F(Scheduler, SequenceCanEndItsOwnHost) {
  using Starter = Task (*)(Object*, std::vector<std::string>*);
  // Each round makes its own host, since the first round destroys the one it used.
  for (Starter start : {&DestroyOwnHost, &DeactivateOwnHost}) {
    Object& o = world().CreateObject("Host");
    std::vector<std::string> notes;
    o.AddComponent<HookRecorder>()->StartSequence(start(&o, &notes));
    // The first frame resumes the sequence, which ends its host; the other three give a wrongly
    // kept sequence the chance to add a second note.
    Frames(4);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find("still running"), 0u);
    EXPECT_EQ(world().scheduler().Count(), 0u);
  }
}

Task ThrowAfterAFrame() {
  co_await NextFrame();
  // Thrown after a wait, so the exception comes out while the scheduler is resuming sequences in a
  // frame, not inside StartSequence.
  throw std::runtime_error("kaput");
}

TEST_F(Scheduler, ExceptionDropsOnlyThatSequenceAndIsLogged) {
  Component& host = Host("Fragile");
  int count = 0;
  // The throwing sequence starts first, and the counter must still be resumed on all three frames,
  // including the one with the exception.
  host.StartSequence(ThrowAfterAFrame());
  host.StartSequence(CountFrames(&count));
  Frames(3);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "kaput"));
  // The log has to name the host object as well as the error text, so a failure can be traced to
  // its owner.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Fragile"));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(world().scheduler().Count(), 1u);
}

// --- delayed calls ---------------------------------------------------------------------------

struct InvokeCase {
  const char* name;
  std::function<void(World&, HookRecorder&)> afterInvoke;
  std::optional<uint64_t> firesOn;  // nothing: never
  // gtest names the failing case by it instead of dumping bytes.
  friend void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }
};

class SchedulerInvoke : public Scheduler, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(SchedulerInvoke, CallsTheOperationOnceWhenDue) {
  Object& o = world().CreateObject("Caller");
  auto& recorder = *o.AddComponent<HookRecorder>();
  // Starting from frame 10 rather than 0 shows that the delay counts from the call: 0.5 s is 30
  // frames, so the call is due on 40.
  Frames(10);
  recorder.Invoke("Ping", 0.5);
  EXPECT_TRUE(recorder.IsInvoking("Ping"));
  GetParam().afterInvoke(world(), recorder);

  std::optional<uint64_t> firedOn;
  // Frames run one at a time so that the exact one can be noted. Sixty steps reach frame 70, just
  // enough for the half-speed case, where 30 frames' worth of time takes 60.
  for (int i = 0; i < 60 && !firedOn; ++i) {
    Frames(1);
    if (!HookRecorder::EntriesOf("Ping").empty()) firedOn = world().time().frameCount();
  }
  EXPECT_EQ(firedOn, GetParam().firesOn);
  Frames(60);
  // At most one, not exactly one, because the cases that should not fire have no entry. The extra
  // 60 frames would reveal a call that repeats.
  EXPECT_LE(HookRecorder::EntriesOf("Ping").size(), 1u);
  // A frozen call is still pending, so the check is made only after one has fired. It also keeps
  // the recorder from being touched when its object has been destroyed.
  if (firedOn) {
    EXPECT_FALSE(recorder.IsInvoking("Ping"));
  }
}

// Unlike sequences, delayed calls go on when the host object is inactive. They follow scaled time:
// at half speed the 30 frames become 60, moving the call from frame 40 to 70, and at scale zero it
// does not come due.
const InvokeCase kInvokeCases[] = {
    {"AfterItsDelayInScaledTime", [](World&, HookRecorder&) {}, 40},
    {"EvenWhenTheHostObjectIsInactive",
     [](World&, HookRecorder& r) { r.object().SetActive(false); }, 40},
    {"EvenWhenTheHostIsDisabled", [](World&, HookRecorder& r) { r.SetEnabled(false); }, 40},
    {"LaterWhileTimeRunsAtHalfSpeed", [](World& w, HookRecorder&) { w.time().SetTimeScale(0.5); },
     70},
    {"NeverWhileTimeIsFrozen", [](World& w, HookRecorder&) { w.time().SetTimeScale(0); },
     std::nullopt},
    {"NeverWhenCancelled", [](World&, HookRecorder& r) { r.CancelInvoke(); }, std::nullopt},
    {"NeverWhenTheHostIsDestroyed", [](World& w, HookRecorder& r) { w.Destroy(r.object()); },
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerInvoke, ::testing::ValuesIn(kInvokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduler, InvokingAnUnknownOperationWarnsAndSchedulesNothing) {
  auto& recorder = *world().CreateObject("Caller").AddComponent<HookRecorder>();
  // The name is looked up when Invoke is called, so the warning comes at once, without waiting for
  // the delay.
  recorder.Invoke("NoSuchThing", 0.1);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "NoSuchThing"));
  EXPECT_FALSE(recorder.IsInvoking("NoSuchThing"));
}

TEST_F(Scheduler, DueCallsRunInTheOrderOfTheirDueTimes) {
  Object& o = world().CreateObject("A");
  auto& first = *o.AddComponent<HookRecorder>();
  first.label = "late";
  auto& second = *o.AddComponent<HookRecorder>();
  second.label = "early";
  // The call with the longer delay is requested first, so running them in the order of the
  // requests would give the wrong result. The labels tell apart two recorders on the same object.
  first.Invoke("Ping", 0.05);
  second.Invoke("Ping", 0.04);
  Frames(1, 0.1);  // both fall due in the same frame
  EXPECT_EQ(HookRecorder::EntriesOf("Ping"), (std::vector<std::string>{"early.Ping", "late.Ping"}));
}

}  // namespace
