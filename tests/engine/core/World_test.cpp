// Look-ups, the order of one frame, and the dump of the live tree.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/WorldTest.h"

using engine::Object;
using kstest::HookRecorder;
using Journal = std::vector<std::string>;

namespace {

class World : public kstest::WorldTest {};

TEST_F(World, FindsTheFirstLiveActiveObjectInCreationOrder) {
  // Only "Match" and the second tagged object are visible; the others are hidden on purpose.
  Object& inactive = world().CreateObject("Target");
  // The decoys share the name, tag or component of the real match and are created before it, so a
  // look-up that forgets one of the filters returns the decoy and fails.
  inactive.tag = "Goal";
  inactive.AddComponent<HookRecorder>();
  inactive.SetActive(false);

  Object& parentOff = world().CreateObject("Parent");
  // This object is itself active; it is hidden because its parent is switched off, so look-ups
  // must consider the whole chain above an object.
  Object& underInactive = world().CreateObject("Target", &parentOff);
  underInactive.tag = "Goal";
  parentOff.SetActive(false);

  Object& destroyed = world().CreateObject("Target");
  destroyed.tag = "Goal";
  destroyed.AddComponent<HookRecorder>();
  // No frame runs before the look-ups, so the object is still in the world, merely marked. It must
  // be invisible from this moment on.
  world().Destroy(destroyed);

  Object& staged = world().CreateStagedObject("Target");
  staged.tag = "Goal";
  staged.AddComponent<HookRecorder>();

  Object& disabledOnly = world().CreateObject("Disabled");
  // Here the component is off but the object is on, so it is skipped by type and still found by
  // tag.
  disabledOnly.AddComponent<HookRecorder>()->SetEnabled(false);

  Object& match = world().CreateObject("Target");
  match.tag = "Goal";
  auto* recorder = match.AddComponent<HookRecorder>();
  Object& second = world().CreateObject("Other");
  second.tag = "Goal";

  EXPECT_EQ(world().Find("Target"), &match);
  EXPECT_EQ(world().FindWithTag("Goal"), &match);
  EXPECT_EQ(world().FindAllWithTag("Goal"), (std::vector<Object*>{&match, &second}));
  EXPECT_EQ(world().FindObjectOfType<HookRecorder>(), recorder);
  EXPECT_EQ(world().FindObjectsOfType<HookRecorder>(), (std::vector<HookRecorder*>{recorder}));
  EXPECT_EQ(world().Find("Nobody"), nullptr);
  // "Untagged" is the tag an object has until it is given one. "Parent" has it too and is older,
  // but it is inactive, so "Disabled" comes first.
  EXPECT_EQ(world().FindWithTag("Untagged"), &disabledOnly);
  // A staged object that never joined the world has to be discarded by hand.
  world().DiscardStaged(staged);
}

// A watcher that looks again only when the revision moved must never miss what Find would see.
TEST_F(World, EveryChangeFindCanSeeMovesTheRevision) {
  Object& parent = world().CreateObject("Parent");
  Object& child = world().CreateObject("Child", &parent);
  Object& staged = world().CreateStagedObject("Staged");
  world().Frame(1.0 / 60);
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  // The changes build on each other and must run in this order: the parent is switched on again
  // before its child is destroyed, since the loss of an already hidden child is nothing that Find
  // could see.
  const std::vector<Case> changes = {
      {"an object made", [&] { world().CreateObject("Made"); }},
      {"a parent switched off", [&] { parent.SetActive(false); }},
      {"a parent switched on", [&] { parent.SetActive(true); }},
      {"a child destroyed", [&] { world().Destroy(child); }},
      {"a staged object joining", [&] { world().Awaken(staged); }},
  };
  for (const Case& c : changes) {
    const uint64_t before = world().revision();
    c.make();
    EXPECT_NE(world().revision(), before) << c.change;
  }
  world().Frame(1.0 / 60);  // the destroyed child leaves the world
  // Taken after the frame that removes the child, as the removal may move the revision once more.
  // From here on nothing changes, so a watcher must not be woken for nothing.
  const uint64_t settled = world().revision();
  world().Frame(1.0 / 60);
  world().Frame(1.0 / 60);
  EXPECT_EQ(world().revision(), settled) << "frames that change nothing";
}

TEST_F(World, ChildrenAndComponentsAreFoundByPathAndTypeName) {
  Object& root = world().CreateObject("Rig");
  Object& arm = world().CreateObject("Arm", &root);
  Object& hand = world().CreateObject("Hand", &arm);
  auto* recorder = hand.AddComponent<HookRecorder>();
  EXPECT_EQ(root.FindChild("Arm"), &arm);
  EXPECT_EQ(root.FindChild("Arm/Hand"), &hand);
  EXPECT_EQ(root.FindChild("Hand"), nullptr) << "only direct children, or a path";
  EXPECT_EQ(root.FindChild("Arm/Foot"), nullptr);
  EXPECT_EQ(hand.GetComponentByTypeName("HookRecorder"), recorder);
  EXPECT_EQ(root.GetComponentInChildren<HookRecorder>(), recorder);
  // The result is the number of components that took the message, so 0 tells the caller that
  // nobody knew it.
  EXPECT_EQ(hand.SendMessage("Ping"), 1);
  EXPECT_EQ(hand.SendMessage("Unknown"), 0);
  EXPECT_EQ(HookRecorder::EntriesOf("Ping"), (Journal{"Hand.Ping"}));
}

// Writes each phase it is called in into the shared journal.
class PhaseSystem : public engine::System {
 public:
  void EarlyUpdate(engine::World&) override { Note("EarlyUpdate"); }
  void FixedUpdate(engine::World&) override { Note("FixedUpdate"); }
  void LateUpdate(engine::World&) override { Note("LateUpdate"); }
  void Render(engine::World&) override { Note("Render"); }
  void OnObjectRemoved(engine::World&, Object& o) override { Note("OnObjectRemoved " + o.name); }

 private:
  // Systems write into the same journal as the recorder's hooks, so one list shows how the two
  // interleave.
  static void Note(const std::string& what) { HookRecorder::Journal().push_back(what); }
};

engine::Task NoteAfterAFrame() {
  // Control returns to the world here, and the note is written when the next frame resumes the
  // sequence.
  co_await engine::NextFrame();
  HookRecorder::Journal().push_back("sequence");
}

TEST_F(World, OneFrameRunsItsPhasesInOrder) {
  world().AddSystem(std::make_unique<PhaseSystem>());
  Object& o = world().CreateObject("Obj");
  auto* recorder = o.AddComponent<HookRecorder>();
  // Switched on so that an Update, if one were wrongly run on the destroyed object, would appear
  // in the journal.
  recorder->recordUpdate = true;
  recorder->StartSequence(NoteAfterAFrame());
  world().Destroy(o);
  // Setting up the object already triggers hooks, so the journal is emptied to hold the one frame
  // alone.
  HookRecorder::Journal().clear();

  Frames(1);
  // The hooks that end the object come after Render: first its own OnDisable and OnDestroy, and
  // then the systems hear that it is gone.
  EXPECT_EQ(HookRecorder::Journal(),
            (Journal{"EarlyUpdate", "FixedUpdate", "sequence", "LateUpdate", "Render",
                     "Obj.OnDisable", "Obj.OnDestroy", "OnObjectRemoved Obj"}))
      << "a destroyed object gets no Start or Update; its sequence runs until the frame's end";
  EXPECT_NE(world().GetSystem<PhaseSystem>(), nullptr);
}

TEST_F(World, DumpListsTheLiveTreeWithWorldPosesAndFields) {
  Object& root = world().CreateObject("Rig");
  root.tag = "Player";
  root.layer = 3;
  root.transform().localPosition = {1, 2, 0};
  Object& child = world().CreateObject("Ball", &root);
  // The dump gives world positions: 0.5 under a parent at (1, 2, 0) must be listed as (1.5, 2, 0).
  // These values are exact in binary, so they can be compared without a tolerance.
  child.transform().localPosition = {0.5f, 0, 0};
  // Unlike the look-ups, the dump includes inactive objects and disabled components and marks them
  // as such.
  child.SetActive(false);
  auto* recorder = child.AddComponent<HookRecorder>();
  recorder->label = "ball";
  recorder->SetEnabled(false);
  Object& staged = world().CreateStagedObject("NotYet");

  const nlohmann::json dump = world().Dump();
  // Reading a missing index from a const JSON value is undefined, so the test stops here if the
  // tree is not as expected. The size of 1 also proves that the staged object is left out.
  ASSERT_EQ(dump["objects"].size(), 1u) << dump.dump(2);
  const auto& rig = dump["objects"][0];
  EXPECT_EQ(rig["name"], "Rig");
  EXPECT_EQ(rig["tag"], "Player");
  EXPECT_EQ(rig["layer"], 3);
  EXPECT_EQ(rig["active"], true);
  const auto& ball = rig["children"][0];
  EXPECT_EQ(ball["active"], false);
  EXPECT_EQ(ball["position"], nlohmann::json::array({1.5, 2.0, 0.0}));
  EXPECT_EQ(ball["scale"], nlohmann::json::array({1.0, 1.0, 1.0}));
  ASSERT_EQ(ball["components"].size(), 1u);
  const auto& component = ball["components"][0];
  EXPECT_EQ(component["type"], "HookRecorder");
  EXPECT_EQ(component["enabled"], false);
  EXPECT_EQ(component["fields"]["label"], "ball");
  EXPECT_EQ(component["fields"]["recordUpdate"], false);
  EXPECT_TRUE(dump.contains("scene"));
  world().DiscardStaged(staged);
}

TEST_F(World, TheSeedGivesTheSameRandomGame) {
  engine::WorldConfig config = Config();
  config.seed = 42;
  engine::World a(config), b(config);
  // Drawing in turn from both worlds also shows that each has its own generator. A shared one
  // would deal its numbers out alternately and the pairs would differ.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.random().Range(0, 1000), b.random().Range(0, 1000));
}

}  // namespace
