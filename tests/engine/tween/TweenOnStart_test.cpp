// Entrances written in scene data: the object shows its start value from its first frame, holds
// it through the delay, follows the named curve and ends at the scale or place the scene gives
// it. Names the data gets wrong are refused with their JSON path.
#include "engine/tween/TweenOnStart.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "tests/support/WorldTest.h"

using engine::Object;
using engine::Vec3;

namespace {

constexpr double kDt = 0.1;  // frames of a tenth of a second land on round times

void ExpectNear(Vec3 actual, Vec3 expected, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class TweenOnStartTest : public kstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) { engine::RegisterTweenTypes(types); });
  }

  // A scene of one object "Logo" placed and sized by the scene, with the component given.
  engine::BuildResult Build(const std::string& component, const std::string& placement) {
    auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Logo", )" + placement +
                                       R"(, "components": [)" + component + "]}]}");
    return engine::SceneLoader(world()).BuildScene(scene, "title.json");
  }
  Object& Load(const std::string& component, const std::string& placement) {
    engine::BuildResult built = Build(component, placement);
    EXPECT_TRUE(built.ok()) << built.error;
    world().Awaken(*built.roots.at(0));
    return *built.roots[0];
  }
};

struct EntranceCase {
  std::string name;
  bool scale;  // which value the entrance changes: the scale, or else the local position
  Vec3 start, halfway, end;
  std::string placement;  // the object's keys in the scene
  std::string fields;     // the component's, besides its timing
  friend void PrintTo(const EntranceCase& c, std::ostream* os) { *os << c.name; }
};

class Entrances : public TweenOnStartTest, public ::testing::WithParamInterface<EntranceCase> {};

// Each waits 0.5 s, then runs for 1 s.
TEST_P(Entrances, StartsFromTheGivenValueAndEndsWhereTheSceneSaid) {
  const EntranceCase& c = GetParam();
  world().AddSystem(std::make_unique<engine::TweenSystem>());
  Object& logo = Load(R"({"type": "TweenOnStart", "duration": 1, "delay": 0.5, )" + c.fields + "}",
                      c.placement);
  auto value = [&] {
    return c.scale ? logo.transform().localScale : logo.transform().localPosition;
  };
  Frames(1, kDt);
  ExpectNear(value(), c.start, "on its first frame");
  Frames(5, kDt);
  ExpectNear(value(), c.start, "when the delay ends");
  Frames(5, kDt);
  ExpectNear(value(), c.halfway, "half way");
  Frames(5, kDt);
  ExpectNear(value(), c.end, "at the end");
  EXPECT_FALSE(engine::Tween::IsTweening(logo));
}

// EaseOutBack is 1.0877 of the way at half time; a move keeps the object's depth.
const std::vector<EntranceCase> kEntrances = {
    {"GrowsInLinearly",
     true,
     {0, 0, 1},
     {1, 1, 1},
     {2, 2, 1},
     R"("scale": [2, 2])",
     R"("kind": "scaleFrom", "from": [0, 0], "ease": "Linear")"},
    {"PopsInPastItsSize",
     true,
     {0, 0, 1},
     {2.175395f, 2.175395f, 1},
     {2, 2, 1},
     R"("scale": [2, 2])",
     R"("from": [0, 0], "ease": "EaseOutBack")"},
    {"SlidesInKeepingItsDepth",
     false,
     {-4, 3, 5},
     {-1, 2, 5},
     {2, 1, 5},
     R"("position": [2, 1, 5])",
     R"("kind": "moveFrom", "from": [-4, 3])"},
};

INSTANTIATE_TEST_SUITE_P(TweenOnStart, Entrances, ::testing::ValuesIn(kEntrances),
                         [](const auto& info) { return info.param.name; });

TEST_F(TweenOnStartTest, WithoutTweensTheObjectSimplyStandsWhereTheSceneSaid) {
  Object& logo = Load(R"({"type": "TweenOnStart", "kind": "moveFrom", "from": [-4, 3]})",
                      R"("position": [2, 1], "scale": [3, 3])");
  Frames(1, kDt);
  ExpectNear(logo.transform().localPosition, {2, 1, 0}, "a bare world");
  ExpectNear(logo.transform().localScale, {3, 3, 1}, "a bare world");
}

TEST_F(TweenOnStartTest, UnknownNamesAreRefusedWithTheChoices) {
  struct Case {
    std::string component, path, choices;
  };
  const std::vector<Case> cases = {
      {R"({"type": "TweenOnStart", "kind": "spin"})", "/objects/0/components/0/kind",
       "expected one of scaleFrom|moveFrom"},
      {R"({"type": "TweenOnStart", "ease": "Bouncy"})", "/objects/0/components/0/ease",
       "expected one of Linear|EaseOutExpo|EaseOutBack|EaseInOutQuad|EaseOutQuad"},
  };
  for (const Case& c : cases) {
    engine::BuildResult built = Build(c.component, R"("position": [0, 0])");
    EXPECT_NE(built.error.find("title.json: " + c.path), std::string::npos) << built.error;
    EXPECT_NE(built.error.find(c.choices), std::string::npos) << built.error;
  }
}

}  // namespace
