/*
 * Runs animator controllers, state machines that choose which clip poses an object, in a live
 * world and checks state, parameters and pose after stretches of frames. The fixture writes the
 * clip files and two controllers, figure and fan, and LoadHero then loads a scene whose one object
 * carries an Animator with the wanted fields. Tests set a parameter or a switch, step frames and
 * look at the result. The last test feeds broken controllers straight to the parser instead.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <optional>

#include "RenderScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/AnimationTypes.h"

namespace engine {
namespace {

using namespace test;

nlohmann::json Keys(const char* property, nlohmann::json keys, bool loop = false) {
  return {{"loop", loop}, {"tracks", {{{"property", property}, {"keys", std::move(keys)}}}}};
}

// A figure that idles, kicks once when "state" is 1 and falls whenever "state" is 2.
const nlohmann::json kFigure = {
    {"parameters", {{"state", 0}}},
    {"defaultState", "Idle"},
    {"states",
     {{"Idle", {{"clip", "idle"}}},
      {"Kick", {{"clip", "kick"}, {"next", "Idle"}}},
      {"Fall", {{"clip", "fall"}}}}},
    {"transitions",
     {{{"from", "Idle"}, {"to", "Kick"}, {"when", {{"param", "state"}, {"equals", 1}}}},
      {{"from", "Any"}, {"to", "Fall"}, {"when", {{"param", "state"}, {"equals", 2}}}},
      {{"from", "Fall"},
       {"to", "Idle"},
       {"when", {{{"param", "state"}, {"less", 2}}, {{"param", "state"}, {"notEquals", 1}}}}}}}};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = std::make_unique<RenderScene>(64, 40);
    Log::SetConsole(false);
    RegisterAnimationTypes(TypeRegistry::Global());
    Write("animations/idle.json", Keys("position", {{0, {0, 0}}, {1, {0, 0}}}, true));
    Write("animations/kick.json", Keys("position", {{0, {0, 0}}, {0.25, {1, 0}}}));
    Write("animations/fall.json", Keys("position", {{0, {0, 0}}, {0.5, {0, -1}}}));
    // One turn per second, looping, so elapsed time reads directly as an angle: 0.25 s is 90
    // degrees.
    Write("animations/spin.json", Keys("rotation", {{0, 0}, {1, 360}}, true));
    Write("animators/figure.json", kFigure);
    // This controller has one state and names no "defaultState", which is accepted here; the
    // three-state figure is refused without it.
    Write("animators/fan.json", {{"states", {{"Spin", {{"clip", "spin"}}}}}});
  }

  World& world() { return scene_->world; }
  void Write(const std::string& file, const nlohmann::json& j) {
    scene_->WriteFile(file, j.dump());
  }
  /// Loads a scene with one object "Hero" carrying these animator fields.
  Animator* LoadHero(const nlohmann::json& fields) {
    // The "type" is added to a copy, so callers pass only the fields that matter to them. Null
    // comes back when the scene is refused.
    nlohmann::json component = fields;
    component["type"] = "Animator";
    Write("scenes/Test.json", {{"objects", {{{"name", "Hero"}, {"components", {component}}}}}});
    if (!world().scenes().LoadNow("Test")) return nullptr;
    return world().Find("Hero")->GetComponent<Animator>();
  }
  void Seconds(double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) world().Frame(1.0 / 60);
  }

  std::unique_ptr<RenderScene> scene_;
};

TEST_F(AnimatorTest, TransitionsFollowTheIntegerParameter) {
  Animator* animator = LoadHero({{"controller", "figure"}});
  ASSERT_NE(animator, nullptr);
  const Transform& hero = animator->transform();
  struct Step {
    // An empty set leaves the parameter as the step before left it, an empty pose is not compared,
    // and a minStateTime of 0 accepts any time.
    std::optional<int> set;
    double seconds;
    std::string state;
    std::optional<Vec2> pose;
    double minStateTime = 0;
  };
  // Kick is entered with its first frame already counted, so six more make 7/60 s of a 0.25 s
  // clip: x = 0.467. Setting state back to 0 does not cut it short, as no transition leaves Kick
  // for that value. In Fall, 1 is less than 2 yet fails notEquals 1, so both conditions of the
  // list must hold, and only 0 leads back to Idle.
  const std::vector<Step> steps = {
      {std::nullopt, 1.0 / 60, "Idle", Vec2(0, 0)},
      {1, 1.0 / 60, "Kick"},
      {0, 0.1, "Kick", Vec2(7 / 60.0f / 0.25f, 0)},
      {std::nullopt, 0.25, "Idle", Vec2(0, 0)},  // the kick played once and went on to "next"
      {2, 1.0 / 60, "Fall"},
      {std::nullopt, 0.5, "Fall", Vec2(0, -1), 0.5},  // "Any" does not re-enter its own state
      {1, 1.0 / 60, "Fall"},
      {0, 1.0 / 60, "Idle"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.set) animator->SetInteger("state", *s.set);
    Seconds(s.seconds);
    EXPECT_EQ(animator->currentState(), s.state) << "step " << i;
    if (s.pose) {
      EXPECT_NEAR(hero.localPosition.x, s.pose->x, 1e-3) << "step " << i;
      EXPECT_NEAR(hero.localPosition.y, s.pose->y, 1e-3) << "step " << i;
    }
    EXPECT_GE(animator->stateTime(), s.minStateTime) << "step " << i;
  }
  EXPECT_EQ(animator->GetInteger("state"), 0);
  animator->SetInteger("jump", 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Animator on 'Hero' has no parameter 'jump'"));
}

TEST_F(AnimatorTest, HoldsWhileDisabledFrozenOrAtSpeedZeroAndCarriesOnAfter) {
  struct Case {
    std::string name;
    // Called with true to stop the animator and with false to let it go on.
    std::function<void(Animator&, bool frozen)> freeze;
  };
  const std::vector<Case> cases = {
      {"disabled", [](Animator& a, bool frozen) { a.SetEnabled(!frozen); }},
      {"time scale 0",
       [this](Animator&, bool frozen) { world().time().SetTimeScale(frozen ? 0 : 1); }},
      {"speed 0", [](Animator& a, bool frozen) { a.speed = frozen ? 0 : 1; }},
  };
  for (const Case& c : cases) {
    Animator* fan = LoadHero({{"controller", "fan"}});
    ASSERT_NE(fan, nullptr);
    Seconds(0.25);
    EXPECT_NEAR(fan->transform().localRotation, 90, 1e-3) << c.name;
    c.freeze(*fan, true);
    // Running, the fan would turn 180 degrees in this half second. It must stay at 90 and
    // afterwards reach 180, not 360, so the frozen time is not made up later.
    Seconds(0.5);
    EXPECT_NEAR(fan->transform().localRotation, 90, 1e-3) << c.name;
    c.freeze(*fan, false);
    Seconds(0.25);
    EXPECT_NEAR(fan->transform().localRotation, 180, 1e-3) << c.name;
  }
}

TEST_F(AnimatorTest, StartsDisabledInTheSceneUntilSomethingEnablesIt) {
  Animator* fan = LoadHero({{"controller", "fan"}, {"enabled", false}, {"speed", 2}});
  ASSERT_NE(fan, nullptr);
  // Frames pass while the component is off and must leave the rotation at exactly 0. After
  // enabling, 0.25 s at speed 2 covers half of the one-second turn, 180 degrees.
  Seconds(0.5);
  EXPECT_EQ(fan->transform().localRotation, 0);
  fan->SetEnabled(true);
  Seconds(0.25);
  EXPECT_NEAR(fan->transform().localRotation, 180, 1e-3) << "twice the clip's pace";
}

TEST_F(AnimatorTest, DeactivatingTheObjectRewindsItAndRebindDoesSoOnRequest) {
  Animator* animator = LoadHero({{"controller", "figure"}});
  ASSERT_NE(animator, nullptr);
  Object& hero = animator->object();
  struct Case {
    std::string name;
    std::function<void()> rewind;
  };
  // No frame runs between hiding and showing, nor between the rewind and the checks, so both ways
  // of rewinding have to take effect at once.
  const std::vector<Case> cases = {
      {"object hidden and shown", [&] { hero.SetActive(false), hero.SetActive(true); }},
      {"Rebind operation", [&] { hero.SendMessage("Rebind"); }},
  };
  for (const Case& c : cases) {
    // Set again in each round because rewinding puts the parameter back to the controller's
    // initial 0.
    animator->SetInteger("state", 2);
    Seconds(0.1);
    ASSERT_EQ(animator->currentState(), "Fall") << c.name;
    c.rewind();
    EXPECT_EQ(animator->currentState(), "Idle") << c.name;
    EXPECT_EQ(animator->GetInteger("state"), 0) << c.name;
  }
  // A parameter set while the component is off must be kept, and the frames after enabling act on
  // it. Were it reset on enabling, the state would be Idle.
  animator->SetEnabled(false);
  animator->SetInteger("state", 2);
  animator->SetEnabled(true);
  Seconds(0.1);
  EXPECT_EQ(animator->currentState(), "Fall") << "switching the component alone keeps its state";
}

TEST_F(AnimatorTest, BrokenControllersAreRefusedWithWhereAndWhat) {
  // Starts from the working figure and changes one place, so a case has a single fault. A pointer
  // to a missing key adds it: /states/Any is a new state, and /when/less stands beside the
  // existing equals.
  auto with = [](const char* pointer, nlohmann::json value) {
    nlohmann::json c = kFigure;
    c[nlohmann::json::json_pointer(pointer)] = std::move(value);
    return c;
  };
  nlohmann::json noDefault = kFigure;
  noDefault.erase("defaultState");
  struct Case {
    nlohmann::json controller;
    std::string problem;
  };
  // The figure writes its first "when" as a single object, yet the messages say when/0: one
  // condition is reported as the first of a list.
  const std::vector<Case> cases = {
      {with("/states", nlohmann::json::object()), "states: expected"},
      {with("/states/Any", {{"clip", "idle"}}), "states/Any: \"Any\" stands for every state"},
      {noDefault, "defaultState: missing"},
      {with("/defaultState", "Run"), "defaultState: no state named Run"},
      {with("/states/Kick/next", "Idel"), "states/Kick/next: no state named Idel"},
      {with("/states/Idle/clip", "ghost"), "states/Idle/clip: no animation clip named 'ghost'"},
      {with("/parameters/state", "zero"), "parameters/state: expected a whole number"},
      {with("/transitions/0/to", "Jump"), "transitions/0/to: no state named Jump"},
      {with("/transitions/0/when/param", "speed"),
       "transitions/0/when/0/param: no parameter named speed"},
      {with("/transitions/0/when/less", 3), "transitions/0/when/0: expected one of equals"},
      {with("/transitions/0/when/equals", 1.5),
       "transitions/0/when/0/equals: expected a whole number"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(AnimatorController::FromJson("bad", c.controller, world().content(), &problem),
              nullptr)
        << c.problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem << "\nwanted: " << c.problem;
  }
  // An unknown controller name stops the whole scene load, which LoadHero reports as null.
  EXPECT_EQ(LoadHero({{"controller", "ghost"}}), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no animator controller named 'ghost'"));
}

}  // namespace
}  // namespace engine
