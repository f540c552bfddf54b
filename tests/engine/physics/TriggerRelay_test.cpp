// A trigger area wired up in data: who sets it off, what it tells (messages to targets found at
// load or when it fires, then bindings), the one-shot and switched-off cases, and the Fire
// operation that lets a button set off the same chain.
#include "engine/physics/TriggerRelay.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/support/WorldTest.h"

using engine::Log;
using engine::Object;
using engine::TriggerRelay;

namespace {

// Something a relay can switch: writes "<object>.<operation>" into one shared list.
class Lamp : public engine::Component {
 public:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static void Reflect(engine::TypeBuilder<Lamp>& t) {
    t.Operation("Light", &Lamp::Light);
    t.Operation("Ring", &Lamp::Ring);
  }
  void Light() { Calls().push_back(object().name + ".Light"); }
  void Ring() { Calls().push_back(object().name + ".Ring"); }
};

int CountLogLines(const std::string& fragment) {
  int n = 0;
  for (const engine::LogEntry& e : Log::Captured()) n += e.text.find(fragment) != std::string::npos;
  return n;
}

class Relay : public kstest::PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) { types.Register<Lamp>("Lamp"); });
    Lamp::Calls().clear();
    Ground(0);
  }

  // A static trigger area across the balls' fall, at 1 m, telling the lamp "Light".
  TriggerRelay& Gate(std::string tag = "") {
    Object& lamp = world().CreateObject("Lamp");
    lamp.AddComponent<Lamp>();
    Object& gate = world().CreateObject("Gate");
    gate.transform().localPosition = {0, 1, 0};
    auto* area = gate.AddComponent<engine::BoxCollider2D>();
    area->size = {4, 0.5f};
    area->isTrigger = true;
    auto* relay = gate.AddComponent<TriggerRelay>();
    relay->tag = std::move(tag);
    relay->message = "Light";
    relay->targets = {&lamp};
    return *relay;
  }

  Object& TaggedBall(float x, float height, std::string name, std::string tag) {
    Object& b = Ball({x, height}, 0.25f, std::move(name));
    b.tag = std::move(tag);
    return b;
  }

  // Builds the objects of a scene written as a designer would, and wakes them.
  void Load(const char* json) {
    engine::BuildResult built =
        engine::SceneLoader(world()).BuildScene(nlohmann::json::parse(json), "relay.json");
    ASSERT_TRUE(built.ok()) << built.error;
    for (Object* root : built.roots) world().Awaken(*root);
  }
};

struct EntryCase {
  std::string name;
  std::string relayTag;
  std::string ballTag;
  bool relayEnabled;
  bool fires;
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

class RelayEntries : public Relay, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(RelayEntries, AFallingBallSetsItOffOnlyWhenItQualifies) {
  const EntryCase& c = GetParam();
  TriggerRelay& relay = Gate(c.relayTag);
  relay.SetEnabled(c.relayEnabled);
  TaggedBall(0, 3, "Ball", c.ballTag);
  Frames(90);  // through the area and onto the ground

  EXPECT_EQ(Lamp::Calls(),
            c.fires ? std::vector<std::string>{"Lamp.Light"} : std::vector<std::string>{});
  EXPECT_EQ(Log::Contains(engine::LogLevel::Info, "Trigger Gate entered by Ball"), c.fires);
  EXPECT_EQ(relay.timesFired(), c.fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    TriggerRelay, RelayEntries,
    ::testing::Values(EntryCase{"AnyObjectWithoutATag", "", "Untagged", true, true},
                      EntryCase{"TheTaggedObject", "ball", "ball", true, true},
                      EntryCase{"AnotherTag", "ball", "Player", true, false},
                      EntryCase{"SwitchedOffInData", "", "ball", false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Relay, OnceFiresForTheFirstEntryOnly) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "once" : "every time");
    Log::ClearCapture();
    Lamp::Calls().clear();
    TriggerRelay& relay = Gate();
    relay.once = once;
    TaggedBall(-1, 3, "First", "ball");
    TaggedBall(1, 5, "Second", "ball");
    Frames(120);

    EXPECT_EQ(relay.timesFired(), once ? 1 : 2);
    EXPECT_EQ(CountLogLines("Trigger Gate entered by"), once ? 1 : 2);
    EXPECT_TRUE(Log::Contains("Trigger Gate entered by First"));
    EXPECT_EQ(Log::Contains("Trigger Gate entered by Second"), !once);
    world().ClearSceneObjects();
    Ground(0);
  }
}

TEST_F(Relay, ARelayOnTheEnteringObjectStaysQuiet) {
  Gate();
  Object& ball = TaggedBall(0, 3, "Ball", "ball");
  auto* onBall = ball.AddComponent<TriggerRelay>();
  onBall->message = "Ring";
  onBall->targets = {world().Find("Lamp")};
  Frames(90);

  EXPECT_EQ(onBall->timesFired(), 0) << "the ball entered the gate's area, not one of its own";
  EXPECT_EQ(Lamp::Calls(), std::vector<std::string>{"Lamp.Light"});
}

// A level as written in data: the relay tells an object made only once the scene runs (as a
// rope's links are), then calls its bindings; what it cannot reach is reported, not fatal.
const char* kWiredLevel = R"({"objects": [
  {"name": "Bell", "components": [{"type": "Lamp"}]},
  {"name": "Plain"},
  {"name": "Rig"},
  {"name": "Gate", "position": [0, 1], "components": [
    {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 0.5]},
    {"type": "TriggerRelay", "tag": "ball", "message": "Light", "targets": ["Plain"],
     "targetPaths": ["Rig/Late", "Rig/Nothing"],
     "onEnter": [{"target": "Bell", "component": "Lamp", "operation": "Ring"},
                 {"target": "Bell", "operation": "Light"}]}]}
]})";

TEST_F(Relay, TellsTargetsFoundWhenItFiresThenCallsItsBindings) {
  Load(kWiredLevel);
  Object& late = world().CreateObject("Late", world().Find("Rig"));
  late.AddComponent<Lamp>();
  TaggedBall(0, 3, "Ball", "ball");
  Frames(90);

  EXPECT_EQ(Lamp::Calls(), (std::vector<std::string>{"Late.Light", "Bell.Ring", "Bell.Light"}));
  EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "Trigger Gate: no object at 'Rig/Nothing'"));
  EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "nothing on 'Plain' takes 'Light'"));
}

TEST_F(Relay, FireSetsOffTheSameChainWithoutAnEntry) {
  Load(kWiredLevel);
  Object& late = world().CreateObject("Late", world().Find("Rig"));
  late.AddComponent<Lamp>();

  // As a button bound to it in data calls it.
  EXPECT_EQ(world().Find("Gate")->SendMessage("Fire"), 1);

  EXPECT_EQ(Lamp::Calls(), (std::vector<std::string>{"Late.Light", "Bell.Ring", "Bell.Light"}));
  EXPECT_TRUE(Log::Contains(engine::LogLevel::Info, "Trigger Gate fired"));
}

}  // namespace
