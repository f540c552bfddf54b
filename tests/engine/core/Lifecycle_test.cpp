// The order in which components hear about their objects: created, enabled, started, updated,
// disabled, destroyed, across a small tree.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/WorldTest.h"

using engine::Object;
using engine::World;
using kstest::HookRecorder;
using Journal = std::vector<std::string>;

namespace {

// Root -> A -> A1, Root -> B, each with a recorder.
struct Tree {
  Object *root, *a, *a1, *b;
};

// Returns the recorders' shared journal by reference, so clear() on the result empties it for all
// of them.
Journal& journal() { return HookRecorder::Journal(); }
// Dereferences the look-up at once, so call it only while the object still has its recorder.
HookRecorder& RecorderOf(Object* o) { return *o->GetComponent<HookRecorder>(); }

// The tests compare the whole journal with an exact list, so an extra hook fails a test just as a
// missing or misplaced one does. Clearing the journal between steps cuts off the hooks of the
// set-up.
class Lifecycle : public kstest::WorldTest {
 protected:
  Tree MakeTree(bool staged) {
    // The recorder goes on before the next object is made, so in an unstaged tree each object has
    // woken before its children exist.
    auto make = [&](const char* name, Object* parent) -> Object* {
      Object& o =
          staged ? world().CreateStagedObject(name, parent) : world().CreateObject(name, parent);
      o.AddComponent<HookRecorder>();
      return &o;
    };
    Tree t;
    t.root = make("Root", nullptr);
    t.a = make("A", t.root);
    t.a1 = make("A1", t.a);
    t.b = make("B", t.root);
    return t;
  }
};

TEST_F(Lifecycle, StagedTreeWakesParentsFirstAndStartsBeforeItsFirstUpdate) {
  Tree t = MakeTree(/*staged=*/true);
  EXPECT_TRUE(journal().empty()) << "a staged tree runs no hook";
  EXPECT_EQ(world().Find("A"), nullptr) << "a staged tree is invisible to look-ups";

  world().Awaken(*t.root);
  // Awake and OnEnable come as a pair for each object, and the walk goes depth first: A1 wakes
  // before B, although B is directly under Root.
  EXPECT_EQ(journal(), (Journal{"Root.Awake", "Root.OnEnable", "A.Awake", "A.OnEnable", "A1.Awake",
                                "A1.OnEnable", "B.Awake", "B.OnEnable"}));
  EXPECT_EQ(world().Find("A"), t.a);

  journal().clear();
  // Updates are recorded only on request, so tests that leave the flag off can run frames without
  // Update entries.
  for (Object* o : {t.root, t.a, t.a1, t.b}) RecorderOf(o).recordUpdate = true;
  Frames(2);
  EXPECT_EQ(journal(), (Journal{"Root.Start", "A.Start", "A1.Start", "B.Start",  // frame 1
                                "Root.Update", "A.Update", "A1.Update", "B.Update", "Root.Update",
                                "A.Update", "A1.Update", "B.Update"}));  // frame 2
}

TEST_F(Lifecycle, StagedInactiveBranchWakesWhenFirstActivated) {
  Tree t = MakeTree(/*staged=*/true);
  // A1 stays active itself but hangs under A, so neither of them wakes with Root and B.
  t.a->SetActive(false);
  world().Awaken(*t.root);
  EXPECT_EQ(journal(), (Journal{"Root.Awake", "Root.OnEnable", "B.Awake", "B.OnEnable"}));

  // This frame gets the Start of Root and B out of the way, and the clear drops it, leaving only
  // the branch's own hooks to compare.
  Frames(1);
  journal().clear();
  t.a->SetActive(true);
  Frames(1);
  EXPECT_EQ(journal(),
            (Journal{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "A.Start", "A1.Start"}));
}

TEST_F(Lifecycle, DiscardingAStagedTreeRunsNoHookAndEmptiesItsHandles) {
  Tree t = MakeTree(/*staged=*/true);
  engine::Handle<Object> child = t.a1;
  // A1 is two levels down, so its handles show that discarding the root takes the whole tree.
  engine::Handle<HookRecorder> recorder = &RecorderOf(t.a1);
  world().DiscardStaged(*t.root);
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(child);
  EXPECT_FALSE(recorder);
  EXPECT_TRUE(world().objects().empty());
}

// Each case starts from the woken and started tree with an empty journal; `act` may clear the
// journal after its set-up steps.
struct SwitchCase {
  const char* name;
  std::function<void(World&, const Tree&)> act;
  Journal expected;
  // gtest names the failing case by it instead of dumping bytes.
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleSwitch : public Lifecycle, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LifecycleSwitch, RunsExactlyTheseHooks) {
  Tree t = MakeTree(/*staged=*/false);
  // Every Start has run after this frame, so a Start in a case's journal would be a second one.
  Frames(1);
  journal().clear();
  GetParam().act(world(), t);
  EXPECT_EQ(journal(), GetParam().expected);
}

// The table is built at program start, before any fixture exists, so the lambdas capture nothing
// and get the world and the tree as arguments.
const SwitchCase kSwitchCases[] = {
    {"DeactivatingTheRootDisablesTheWholeTreeParentsFirst",
     [](World&, const Tree& t) { t.root->SetActive(false); },
     {"Root.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable"}},
    {"ReactivatingEnablesAgainWithoutAwakeOrStart",
     [](World& w, const Tree& t) {
       t.root->SetActive(false);
       journal().clear();
       t.root->SetActive(true);
       // Start runs in a frame and not in SetActive, so without this frame a repeated Start would
       // go unseen.
       w.Frame(1.0 / 60);
     },
     {"Root.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable"}},
    {"ReactivatingLeavesAnInactiveChildAlone",
     [](World&, const Tree& t) {
       // A is switched off by itself and not only through Root, so turning Root on again leaves A
       // and A1 silent.
       t.a->SetActive(false);
       t.root->SetActive(false);
       journal().clear();
       t.root->SetActive(true);
     },
     {"Root.OnEnable", "B.OnEnable"}},
    {"SwitchingAChildUnderAnInactiveParentRunsNothing",
     [](World&, const Tree& t) {
       t.root->SetActive(false);
       journal().clear();
       // A's own switch changes twice, but Root keeps it inactive all the time, so no component
       // sees a change.
       t.a->SetActive(false);
       t.a->SetActive(true);
     },
     {}},
    {"DisablingOneComponentTouchesOnlyIt",
     [](World&, const Tree& t) {
       // A1 sits below A and still gets no hook, because SetEnabled acts on one component and not
       // on the object's children.
       RecorderOf(t.a).SetEnabled(false);
       RecorderOf(t.a).SetEnabled(true);
     },
     {"A.OnDisable", "A.OnEnable"}},
    {"DisablingAComponentOfAnInactiveObjectRunsNothing",
     [](World&, const Tree& t) {
       t.a->SetActive(false);
       journal().clear();
       // A1 already had its OnDisable when A was switched off; it must not get a second one.
       RecorderOf(t.a1).SetEnabled(false);
     },
     {}},
    {"DestroyingWaitsForTheEndOfTheFrameThenGoesParentFirst",
     [](World& w, const Tree& t) {
       w.Destroy(*t.a);
       // Checked between the two calls, since the final comparison could not tell whether the
       // hooks came from Destroy or from the flush.
       EXPECT_TRUE(journal().empty());
       w.FlushDestroyed();
     },
     {"A.OnDisable", "A.OnDestroy", "A1.OnDisable", "A1.OnDestroy"}},
    {"DestroyingAnInactiveObjectSkipsOnDisable",
     [](World& w, const Tree& t) {
       t.a->SetActive(false);
       journal().clear();
       // OnDisable ran when A was switched off, and its entry is cleared, so only OnDestroy is
       // left to come.
       w.Destroy(*t.a);
       w.FlushDestroyed();
     },
     {"A.OnDestroy", "A1.OnDestroy"}},
    {"DestroyingOneComponentLeavesItsObject",
     [](World& w, const Tree& t) {
       // The argument is the component and not the object, so B stays in the world and can still
       // be found.
       w.Destroy(RecorderOf(t.b));
       w.FlushDestroyed();
       EXPECT_EQ(t.b->GetComponent<HookRecorder>(), nullptr);
       EXPECT_EQ(w.Find("B"), t.b);
     },
     {"B.OnDisable", "B.OnDestroy"}},
    {"MovingUnderAnInactiveParentDisables",
     [](World&, const Tree& t) {
       t.b->SetActive(false);
       journal().clear();
       // A1's own switch is never touched: it goes from an active parent to an inactive one, and
       // that alone disables it.
       t.a1->transform().SetParent(t.b);
     },
     {"A1.OnDisable"}},
    {"MovingOutFromUnderAnInactiveParentEnables",
     [](World&, const Tree& t) {
       t.a->SetActive(false);
       journal().clear();
       // A1 was inactive only because of A, so under the active Root it is enabled again, without
       // a second Awake.
       t.a1->transform().SetParent(t.root);
     },
     {"A1.OnEnable"}},
};

// The case's name becomes part of the test's name, so it must be unique in the table and use only
// characters gtest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
  Object& o = world().CreateObject("Late");
  // This has to come before AddComponent, which would otherwise wake the recorder at once.
  o.SetActive(false);
  o.AddComponent<HookRecorder>();
  Frames(2);
  EXPECT_TRUE(journal().empty());

  o.SetActive(true);
  Frames(1);
  EXPECT_EQ(journal(), (Journal{"Late.Awake", "Late.OnEnable", "Late.Start"}));
}

TEST_F(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
  Object& o = world().CreateObject("Sleeper");
  auto made = std::make_unique<HookRecorder>();
  // The component is set up before it is attached: with AddComponent, OnEnable would already have
  // run before SetEnabled(false) could be called.
  made->SetEnabled(false);
  made->recordUpdate = true;
  auto* recorder = static_cast<HookRecorder*>(o.AttachComponent(std::move(made)));
  Frames(3);
  // Awake does not wait for the component to be enabled, but OnEnable and Start do, however many
  // frames pass.
  EXPECT_EQ(journal(), (Journal{"Sleeper.Awake"}));

  recorder->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(journal(),
            (Journal{"Sleeper.Awake", "Sleeper.OnEnable", "Sleeper.Start", "Sleeper.Update"}));
}

// Adds a recorder to a new object and to its own object during its first Update.
class MidFrameAdder : public engine::Component {
 public:
  void Update() override {
    // Without the flag, the second frame would add another recorder and another object, and their
    // hooks would land in the journal.
    if (added_) return;
    added_ = true;
    object().AddComponent<HookRecorder>()->recordUpdate = true;
    world().CreateObject("Spawned").AddComponent<HookRecorder>()->recordUpdate = true;
  }

 private:
  bool added_ = false;
};

TEST_F(Lifecycle, ComponentsAddedDuringAFrameStartOnTheNextOne) {
  world().CreateObject("Adder").AddComponent<MidFrameAdder>();
  Frames(1);
  EXPECT_EQ(journal(),
            (Journal{"Adder.Awake", "Adder.OnEnable", "Spawned.Awake", "Spawned.OnEnable"}))
      << "woken at once, but no Start or Update in the frame they were added";
  journal().clear();
  Frames(1);
  EXPECT_EQ(journal(), (Journal{"Adder.Start", "Spawned.Start", "Adder.Update", "Spawned.Update"}));
}

TEST_F(Lifecycle, ApplicationPauseReachesOnlyActiveEnabledComponents) {
  world().CreateObject("Awake").AddComponent<HookRecorder>();
  Object& hidden = world().CreateObject("Hidden");
  hidden.AddComponent<HookRecorder>();
  hidden.SetActive(false);
  // Off is an active object with a disabled component and Hidden the reverse; either one is enough
  // to keep the hook away.
  world().CreateObject("Off").AddComponent<HookRecorder>()->SetEnabled(false);
  journal().clear();

  world().SetApplicationPaused(true);
  world().SetApplicationPaused(false);
  EXPECT_EQ(journal(),
            (Journal{"Awake.OnApplicationPause(true)", "Awake.OnApplicationPause(false)"}));
  EXPECT_FALSE(world().applicationPaused());
}

// Throws from Update: one broken component must not stop the frame for the others.
class Thrower : public engine::Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
  // Broken is created first so that its Update throws before Fine's turn; in the other order Fine
  // would have been updated anyway.
  world().CreateObject("Broken").AddComponent<Thrower>();
  world().CreateObject("Fine").AddComponent<HookRecorder>()->recordUpdate = true;
  Frames(1);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(HookRecorder::EntriesOf("Update"), (Journal{"Fine.Update"}));
}

}  // namespace
