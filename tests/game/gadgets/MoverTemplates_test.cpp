// The templates a level designer places for the spawners and movers, from the game's own
// content: each builds without a complaint and, left alone for a while, does what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/gadgets/AirBubbleLoader.h"
#include "game/gadgets/MoverTypes.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Object;
using engine::Vec3;

// Its members are public because the checks in the table below are plain functions that call Live
// on the fixture from outside.
class MoverTemplates : public kstest::WorldTest {
 public:
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = KS_CONTENT_DIR;
    // The drawn art, which the build generates beside the binary.
    config.extraContentRoots = {std::filesystem::path(KS_BUILD_DIR) / "assets"};
    return config;
  }
  void SetUp() override {
    WorldTest::SetUp();
    // The types are registered after the base set-up, which is early enough because the first
    // template is instantiated in the test body.
    kstest::RegisterOnce([](engine::TypeRegistry& types) {
      engine::RegisterPhysicsTypes(types);
      engine::RegisterRenderTypes(types);
      game::RegisterMoverTypes(types);
    });
  }
  /// Live copies of the template.
  int Live(const std::string& templateName) const {
    int n = 0;
    // The name must match in full, so a spawner that picks among several templates needs one call
    // for each, added up.
    for (const auto& o : world_->objects())
      if (!o->destroyed() && o->name == templateName + "(Clone)") ++n;
    return n;
  }
  using WorldTest::world;
};

// One template with the time it is left to play and the check made afterwards.
struct TemplateCase {
  std::string name;
  double seconds;
  // Checks the placed copy (at the origin) after `seconds` of play.
  std::function<void(MoverTemplates&, Object& copy, Vec3 start)> check;
};
// GoogleTest finds this overload by argument type and prints a failing case by its name.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class EachTemplate : public MoverTemplates, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(EachTemplate, BuildsAndDoesWhatItSays) {
  const TemplateCase c = GetParam();
  // Drops what was logged before this point, so only building and playing the template can fail
  // the check on log lines.
  engine::Log::ClearCapture();
  Object* copy = world().Instantiate(c.name, {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  // Taken before the first frame, so the checks measure the whole distance moved.
  const Vec3 start = copy->transform().position();
  Seconds(c.seconds);
  // Relies on the log levels being declared in rising order of severity: a warning or anything
  // graver fails the test.
  for (const engine::LogEntry& e : engine::Log::Captured())
    EXPECT_LT(e.level, engine::LogLevel::Warning) << e.text;
  c.check(*this, *copy, start);
}

// The child must exist, as the result of the search is dereferenced unchecked.
Object& Child(Object& o, const char* name) { return *o.FindChild(name); }

INSTANTIATE_TEST_SUITE_P(
    MoverTypes, EachTemplate,
    ::testing::Values(
        TemplateCase{"AirStream", 0.1,
                     [](MoverTemplates&, Object& copy, Vec3) {
                       EXPECT_EQ(copy.GetComponent<game::AirBubbleLoader>()->myPrefab, "AirBubble");
                     }},
        TemplateCase{"BalloonSpawner", 3.05,
                     [](MoverTemplates& t, Object&, Vec3) {
                       EXPECT_EQ(t.Live("BalloonS1") + t.Live("BalloonS2") + t.Live("BalloonS3") +
                                     t.Live("BalloonS4"),
                                 3);
                     }},
        TemplateCase{"BalloonS1", 2,
                     [](MoverTemplates&, Object& copy, Vec3 start) {
                       const float rose = copy.transform().position().y - start.y;
                       EXPECT_GT(rose, 0.5f) << "it rises by itself";
                       EXPECT_LT(rose, 2) << "slowly";
                     }},
        TemplateCase{"IceChute", 6,
                     [](MoverTemplates& t, Object&, Vec3) { EXPECT_EQ(t.Live("iceBrick"), 3); }},
        TemplateCase{"iceBrick", 1,
                     [](MoverTemplates&, Object& copy, Vec3 start) {
                       EXPECT_LT(copy.transform().position().y, start.y - 3) << "it falls";
                     }},
        TemplateCase{"PipeSpawner", 10,
                     [](MoverTemplates& t, Object&, Vec3) {
                       EXPECT_EQ(t.Live("PipeStraight") + t.Live("PipeCorner"), 5);
                     }},
        TemplateCase{"PipeCorner", 2,
                     [](MoverTemplates&, Object& copy, Vec3 start) {
                       EXPECT_NEAR(copy.transform().position().y - start.y, 2, 0.05f);
                     }},
        TemplateCase{"PendulumArm", 1.5,
                     [](MoverTemplates&, Object& copy, Vec3) {
                       EXPECT_NEAR(copy.transform().rotation(), -45 + 45, 1);
                     }},
        TemplateCase{"RightRunner", 1,
                     [](MoverTemplates&, Object& copy, Vec3 start) {
                       EXPECT_NEAR(copy.transform().position().x - start.x, 2, 0.05f);
                       EXPECT_NEAR(copy.transform().position().y, start.y, 1e-3f);
                       EXPECT_NEAR(Child(copy, "Deck").transform().rotation(), 0, 1e-3f)
                           << "its deck is level";
                     }},
        TemplateCase{"UpRunner", 1,
                     [](MoverTemplates&, Object& copy, Vec3 start) {
                       EXPECT_NEAR(copy.transform().position().y - start.y, 2, 0.05f);
                     }},
        TemplateCase{"TurningWheel", 4.5,
                     [](MoverTemplates&, Object& copy, Vec3) {
                       EXPECT_NEAR(copy.transform().rotation(), 90, 0.5f);
                       Object& seat = Child(copy, "Seat1");
                       EXPECT_FLOAT_EQ(seat.transform().rotation(), 0);
                       EXPECT_NEAR(seat.transform().position().x, -1.15f, 0.05f)
                           << "the top seat went a quarter turn round to the left";
                     }},
        TemplateCase{"UprightSeat", 0.1,
                     [](MoverTemplates&, Object& copy, Vec3) {
                       EXPECT_FLOAT_EQ(copy.transform().rotation(), 0);
                     }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
