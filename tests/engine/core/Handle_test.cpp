// Weak handles and removal: what is still there after Destroy, after the frame, after a delay,
// after a scene's objects are cleared.
#include "engine/core/Handle.h"

#include <string>
#include <vector>

#include "tests/support/HookRecorder.h"
#include "tests/support/WorldTest.h"

using engine::Handle;
using engine::Object;
using kstest::HookRecorder;

namespace {

// Each test holds a Handle to an object or component, removes the target in one of several ways
// and looks at what the handle reads afterwards. Destroy only marks an object; the removal itself
// comes at the end of a frame run through Frames, or at once through FlushDestroyed, so it matters
// on which side of that step a check stands. The entries of HookRecorder show which hooks ran on
// the way, and in what order.
class Handles : public kstest::WorldTest {};

TEST_F(Handles, ReadEmptyOnceTheTargetIsRemovedAtTheEndOfTheFrame) {
  Object& parent = world().CreateObject("Parent");
  Object& child = world().CreateObject("Child", &parent);
  Handle<Object> parentHandle = &parent, childHandle = &child;
  Handle<HookRecorder> recorder = child.AddComponent<HookRecorder>();
  Handle<engine::Component> asBase = recorder;
  Handle<Object> never;

  // Only the parent is passed to Destroy. The child and its component have to go with it, so the
  // handles below cover the whole subtree.
  world().Destroy(parent);
  EXPECT_TRUE(childHandle) << "still there until the end of the frame";
  EXPECT_TRUE(childHandle->destroyed());
  EXPECT_EQ(world().Find("Child"), nullptr) << "but no longer found";

  Frames(1);
  // A handle that never had a target must read the same as one whose target is gone.
  for (const Handle<Object>* h : {&parentHandle, &childHandle, &never}) {
    EXPECT_FALSE(*h);
    EXPECT_EQ(h->Get(), nullptr);
  }
  EXPECT_FALSE(recorder);
  EXPECT_FALSE(asBase);
  EXPECT_TRUE(world().objects().empty());
}

TEST_F(Handles, DestroyWithADelayWaitsThatLongInScaledTime) {
  struct Case {
    double timeScale;
    int framesBeforeGone;  // 0: still there after 120 frames
  };
  // The counts follow from frames of 1/60 s: a delay of 0.5 takes 30 frames at scale 1, and 60 at
  // scale 0.5, where a frame adds only 1/120 s.
  for (Case c : {Case{1, 30}, Case{0.5, 60}, Case{0, 0}}) {
    Handle<Object> target = &world().CreateObject("Doomed");
    world().time().SetTimeScale(c.timeScale);
    world().Destroy(*target, 0.5);
    int frames = 0;
    // The cap ends the loop at scale 0; in the other cases the emptied handle ends it.
    while (target && frames < 120) {
      Frames(1);
      ++frames;
    }
    if (c.framesBeforeGone == 0) {
      EXPECT_TRUE(target) << "frozen time never gets there";
      EXPECT_EQ(world().Find("Doomed"), target.Get());
      world().Destroy(*target);
      world().FlushDestroyed();
    } else {
      EXPECT_EQ(frames, c.framesBeforeGone) << "time scale " << c.timeScale;
    }
  }
}

// Destroys every other object, and itself, from its first Update.
class Wrecker : public engine::Component {
 public:
  void Update() override {
    // Its own object is a root too, so it gets marked while its Update is still running.
    for (Object* o : world().RootObjects()) world().Destroy(*o);
  }
};

TEST_F(Handles, DestroyingDuringUpdateSkipsTheRestOfTheFrameSafely) {
  for (const char* name : {"Before", "Wrecker", "After"}) {
    Object& o = world().CreateObject(name);
    o.AddComponent<HookRecorder>()->recordUpdate = true;
    // The recorder is added before the Wrecker component, so Wrecker.Update is recorded before
    // everything is marked.
    if (std::string(name) == "Wrecker") o.AddComponent<Wrecker>();
  }
  Frames(1);
  EXPECT_EQ(HookRecorder::EntriesOf("Update"),
            (std::vector<std::string>{"Before.Update", "Wrecker.Update"}))
      << "the object marked during the loop gets no Update of its own";
  EXPECT_EQ(HookRecorder::EntriesOf("OnDestroy"),
            (std::vector<std::string>{"Before.OnDestroy", "Wrecker.OnDestroy", "After.OnDestroy"}));
  EXPECT_TRUE(world().objects().empty());
}

// Spawns a replacement from OnDestroy and destroys another object too.
class Heir : public engine::Component {
 public:
  Handle<Object> alsoDestroy;
  void OnDestroy() override {
    world().CreateObject("Replacement");
    // This marks b while the flush that removes a is already running, and that one flush must
    // still take b along.
    if (alsoDestroy) world().Destroy(*alsoDestroy);
  }
};

TEST_F(Handles, DestroyHooksMayCreateAndDestroyMoreInTheSameFlush) {
  Object& a = world().CreateObject("A");
  Handle<Object> b = &world().CreateObject("B");
  a.AddComponent<Heir>()->alsoDestroy = b;
  world().Destroy(a);
  world().FlushDestroyed();
  EXPECT_FALSE(b);
  ASSERT_EQ(world().objects().size(), 1u);
  EXPECT_EQ(world().objects()[0]->name, "Replacement");
}

TEST_F(Handles, ClearingTheSceneKeepsSurvivorsAndStagedTrees) {
  Object& keeper = world().CreateObject("Keeper");
  Object& keeperChild = world().CreateObject("KeeperChild", &keeper);
  world().DontDestroyOnLoad(keeperChild);  // a child keeps its whole root
  Object& plain = world().CreateObject("Plain");
  plain.AddComponent<HookRecorder>();
  world().CreateObject("PlainChild", &plain);
  Object& staged = world().CreateStagedObject("NextScene");

  world().ClearSceneObjects();
  std::vector<std::string> left;
  for (const auto& o : world().objects()) left.push_back(o->name);
  EXPECT_EQ(left, (std::vector<std::string>{"Keeper", "KeeperChild", "NextScene"}));
  EXPECT_TRUE(keeper.survivesSceneLoad());
  // PlainChild carries no recorder, so Plain leaves the only entry although both are removed.
  EXPECT_EQ(HookRecorder::EntriesOf("OnDestroy"), (std::vector<std::string>{"Plain.OnDestroy"}));
  world().DiscardStaged(staged);
}

}  // namespace
