// The game camera as a player sees it: where it starts, the opening pan of the first level of a
// run, framing the launch point by the figure shown, following the ball inside the level's bounds
// and the off-screen indicator above y = 8.
#include "game/level/CameraManager.h"

#include <cmath>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "game/level/MyPlayerSoccer.h"
#include "game/level/SoccerBallMan.h"
#include "tests/game/level/CameraLevel.h"

using engine::Object;
using engine::Vec3;
using game::CameraManager;

namespace {

// Framing puts the camera 5 units to either side of this, so the expected positions are 7 and -3.
constexpr float kLaunchX = 2;

// Builds the level in code. CameraManager::isStart is static, so it belongs to the run and not to
// one camera: tests that leave it false go through the opening pan, and those that set it true
// before MakeLevel skip the pan.
class CameraManagerTest : public kstest::CameraLevel {
 protected:
  float CameraX() const { return camera_->transform().position().x; }

  // A level with one rig (launch point at x = 2) and the camera at the right end of x = 30.
  void MakeLevel(float maxBoundery = 30, float minBoundery = -10) {
    // The rig comes first so that the launch point exists when the camera wakes, and the camera is
    // staged so that its bounds are set before its hooks run.
    rig_ = &MakeRig("Rig", {kLaunchX, 1, 0});
    camera_ = &StagedMainCamera(&manager_, maxBoundery, minBoundery);
    Wake(*camera_);
  }

  // A ball standing still where it is put, thrown with the given camera lead.
  Object& MakeBall(Vec3 at, int followVal = 5) {
    // The sign of followVal picks the side the camera leads to: 5 puts it right of the ball, -5
    // left of it.
    Object& ball = world().CreateObject("BallSoccer(Clone)");
    ball.tag = "SoccerBall";
    ball.transform().SetPosition(at);
    ball.AddComponent<game::SoccerBallMan>()->followVal = followVal;
    return ball;
  }

  Object* Indicator() const { return manager_->arrowCam.Get(); }

  Object* rig_ = nullptr;
  Object* camera_ = nullptr;
  CameraManager* manager_ = nullptr;
};

TEST_F(CameraManagerTest, StartsAtTheRightEndWithAHiddenIndicatorAndTheLevelSoundUnderIt) {
  MakeLevel(30);

  EXPECT_EQ(camera_->transform().position(), Vec3(30, 0, -10));
  Object* indicator = Indicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->name, "indicatorCam(Clone)");
  EXPECT_FALSE(indicator->activeSelf());
  Object* sound = world().Find("InGameAudio(Clone)");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->transform().parent(), camera_);
  EXPECT_EQ(sound->transform().position(), Vec3(30, 0, -10));
}

// The sound object starts at (7, 7, 7) without a parent, so the checks at the end prove that it
// was moved under the camera and not merely found. The counts prove that no second copy was made
// from the templates.
TEST_F(CameraManagerTest, UsesTheIndicatorAndSoundObjectTheSceneAlreadyHas) {
  Object& ownIndicator = world().CreateObject("Indicator");
  world().CreateObject("InGameAudio(Clone)").transform().SetPosition({7, 7, 7});
  rig_ = &MakeRig("Rig", {kLaunchX, 1, 0});
  camera_ = &StagedMainCamera(&manager_, 12);
  manager_->arrowCam = &ownIndicator;
  Wake(*camera_);

  EXPECT_EQ(Indicator(), &ownIndicator);
  EXPECT_FALSE(ownIndicator.activeSelf());
  EXPECT_EQ(CountNamed("indicatorCam(Clone)"), 0);
  EXPECT_EQ(CountNamed("InGameAudio(Clone)"), 1);
  Object* sound = world().Find("InGameAudio(Clone)");
  EXPECT_EQ(sound->transform().parent(), camera_);
  EXPECT_EQ(sound->transform().position(), Vec3(12, 0, -10));
}

TEST_F(CameraManagerTest, FirstLevelPansTowardTheLaunchPointAndOpensInputAfterThreeSeconds) {
  MakeLevel(30);
  const float goal = kLaunchX + 5;  // minusVal 1
  // Each frame covers 0.85 / 60 of the remaining way.
  auto expectedAfter = [goal](int frames) {
    // The remaining way shrinks by the same factor each frame, so it is a power: from 30 toward 7,
    // 60 frames leave about 9.8 units (x = 16.8) and 174 frames about 1.9 (x = 8.9).
    return goal + (30 - goal) * std::pow(1 - 0.85f / 60, static_cast<float>(frames));
  };

  Seconds(1);
  EXPECT_NEAR(CameraX(), expectedAfter(60), 1e-3);
  EXPECT_FALSE(CameraManager::isStart);
  // Together with the first second this makes 2.9 seconds, just short of the moment input opens;
  // the 0.2 seconds below step over it.
  Seconds(1.9);
  EXPECT_NEAR(CameraX(), expectedAfter(174), 1e-3);
  EXPECT_FALSE(CameraManager::isStart);

  Seconds(0.2);
  EXPECT_TRUE(CameraManager::isStart);
  // The pan has not arrived by itself after three seconds, so this exact match also shows the jump
  // over the last stretch.
  EXPECT_FLOAT_EQ(CameraX(), goal);  // framed at once from now on
}

TEST_F(CameraManagerTest, OpeningPanAimsAtTheSideThatMinusValNames) {
  rig_ = &MakeRig("Rig", {kLaunchX, 1, 0});
  camera_ = &StagedMainCamera(&manager_, 30);
  manager_->minusVal = -1;
  Wake(*camera_);

  Seconds(2.9);
  // With minusVal -1 the goal is 2 - 5 = -3, so 33 units are to be covered and the camera is near
  // -0.2 after 174 frames.
  EXPECT_NEAR(CameraX(), (kLaunchX - 5) + (30 - (kLaunchX - 5)) * std::pow(1 - 0.85f / 60, 174.0f),
              1e-3);
}

// Uses a scene on disk instead of MakeLevel because the level has to be reloaded. The opening runs
// its full time here, so isStart turns true by itself and must survive the reload; otherwise the
// second visit would pan again instead of standing at 7.
TEST_F(CameraManagerTest, TheNextLevelOfTheRunIsFramedAtOnce) {
  std::filesystem::create_directories(content_.path() / "scenes");
  std::ofstream(content_.path() / "build.json") << R"({"scenes": ["Level1"]})";
  std::ofstream(content_.path() / "scenes" / "Level1.json") << R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"},
                    {"type": "CameraManager", "maxBoundery": 30, "minBoundery": -10}]},
    {"name": "Rig", "children": [
      {"name": "BallPoint", "tag": "BallPoint", "position": [2, 1]},
      {"name": "MyPlayer1"},
      {"name": "MyPlayer2", "active": false}]}]})";
  ASSERT_TRUE(world().scenes().LoadBuildList());
  ASSERT_TRUE(world().scenes().LoadNow("Level1"));
  auto cameraX = [this] { return world().FindWithTag("MainCamera")->transform().position().x; };

  Seconds(3.1);
  EXPECT_TRUE(CameraManager::isStart);
  ASSERT_TRUE(world().scenes().ReloadScene());
  Frames(1);
  EXPECT_FLOAT_EQ(cameraX(), 30);  // the reloaded camera, not yet started
  Frames(1);
  EXPECT_FLOAT_EQ(cameraX(), 7);
  EXPECT_TRUE(CameraManager::isStart);
}

// Which figure is shown and whether it asks the camera to stay, with the camera x that must
// result.
struct FramingCase {
  const char* name;
  bool secondFigureShown;
  bool shownFigureStaysPut;  // its shouldNotAdjust
  float expectedX;
};

class CameraFramingTest : public CameraManagerTest,
                          public ::testing::WithParamInterface<FramingCase> {};

TEST_P(CameraFramingTest, FramesTheLaunchPointBesideTheFigureShown) {
  const FramingCase& c = GetParam();
  CameraManager::isStart = true;  // an earlier level of the run already opened input
  MakeLevel(30);
  Object* shown = rig_->FindChild(c.secondFigureShown ? "MyPlayer2" : "MyPlayer1");
  Object* hidden = rig_->FindChild(c.secondFigureShown ? "MyPlayer1" : "MyPlayer2");
  shown->SetActive(true);
  hidden->SetActive(false);
  // The figures get their components after the camera woke but before a frame has run, so the
  // framing must read them when it happens, not at wake-up.
  shown->AddComponent<game::MyPlayerSoccer>()->shouldNotAdjust = c.shownFigureStaysPut;
  // The hidden figure's wish does not count.
  hidden->AddComponent<game::MyPlayerSoccer>()->shouldNotAdjust = !c.shownFigureStaysPut;

  Frames(2);
  EXPECT_FLOAT_EQ(CameraX(), c.expectedX);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, CameraFramingTest,
    ::testing::Values(FramingCase{"FigureOneRightOfThePoint", false, false, kLaunchX + 5},
                      FramingCase{"FigureTwoLeftOfThePoint", true, false, kLaunchX - 5},
                      FramingCase{"FigureOneStaysPut", false, true, 30},
                      FramingCase{"FigureTwoStaysPut", true, true, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds, the ball's resting x and its lead, and whether the camera should go after it.
struct FollowCase {
  const char* name;
  float minBoundery, maxBoundery;
  float ballX;
  int followVal;
  bool followed;
};

class CameraFollowTest : public CameraManagerTest,
                         public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowTest, FollowsTheBallOnlyInsideTheBounds) {
  const FollowCase& c = GetParam();
  CameraManager::isStart = true;
  MakeLevel(c.maxBoundery, c.minBoundery);
  Frames(1);
  // Cases that are not followed must still show this x after four seconds.
  const float before = CameraX();
  MakeBall({c.ballX, 2, 1}, c.followVal);
  manager_->FollowBall();

  // The camera eases toward the ball, so it gets time to close in and the check allows 0.02.
  Seconds(4);
  if (c.followed)
    EXPECT_NEAR(CameraX(), c.ballX + c.followVal, 0.02);
  else
    EXPECT_FLOAT_EQ(CameraX(), before);
}

// The bounds limit the ball's x, not the camera's: a ball at 30 is followed to 35, past
// maxBoundery, while one at 30.1 is ignored. Equal bounds switch the limit off, so with 4 and 4 a
// ball at 40 is followed to 45.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CameraFollowTest,
    ::testing::Values(FollowCase{"AtTheRightEnd", -10, 30, 30, 5, true},
                      FollowCase{"JustPastTheRightEnd", -10, 30, 30.1f, 5, false},
                      FollowCase{"AtTheLeftEndLeadingLeft", -10, 30, -10, -5, true},
                      FollowCase{"JustPastTheLeftEnd", -10, 30, -10.1f, -5, false},
                      FollowCase{"NoBoundsAnywhere", 4, 4, 40, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraManagerTest, ShowsTheIndicatorAtTheBallsXOnlyAboveHeightEight) {
  CameraManager::isStart = true;
  MakeLevel(30);
  Frames(1);
  // Exactly 8 must not show the indicator yet; 8.01 below does.
  Object& ball = MakeBall({10, 8, 1});
  manager_->FollowBall();

  Frames(1);
  EXPECT_FALSE(Indicator()->activeSelf());
  ball.transform().SetPosition({12, 8.01f, 1});
  Frames(1);
  EXPECT_TRUE(Indicator()->activeSelf());
  // Only x comes from the ball; 3 and -2.53 are the height and depth of the indicator's template.
  EXPECT_EQ(Indicator()->transform().position(), Vec3(12, 3, -2.53f));

  // Out of bounds the camera holds still and the indicator keeps its state.
  ball.transform().SetPosition({40, 2, 1});
  const float held = CameraX();
  Frames(5);
  EXPECT_TRUE(Indicator()->activeSelf());
  EXPECT_FLOAT_EQ(CameraX(), held);

  // The ball is still in play out of bounds, so hiding the indicator and returning to the launch
  // point are the work of this call alone.
  manager_->FollowPlayer();
  EXPECT_FALSE(Indicator()->activeSelf());
  EXPECT_EQ(manager_->targetObj.Get(), world().FindWithTag("BallPoint"));
}

// A search that finds nothing must leave the old target in place instead of clearing it, first for
// a missing ball and then for a launch point whose rig is switched off.
TEST_F(CameraManagerTest, KeepsItsTargetWhenThereIsNothingNewToFollow) {
  CameraManager::isStart = true;
  MakeLevel(30);
  Frames(1);
  manager_->FollowBall();  // no ball in play
  EXPECT_EQ(manager_->targetObj.Get(), world().FindWithTag("BallPoint"));

  rig_->SetActive(false);
  manager_->FindBallPoint();  // no active launch point either
  EXPECT_EQ(manager_->targetObj.Get(), rig_->FindChild("BallPoint"));
}

// No rig is made, so there is no launch point. Four seconds cover both the opening pan and the
// framing that follows it, and neither may move the camera.
TEST_F(CameraManagerTest, WithoutATargetTheCameraDoesNotMove) {
  camera_ = &StagedMainCamera(&manager_, 30);
  Wake(*camera_);
  Seconds(4);
  EXPECT_FLOAT_EQ(CameraX(), 30);
}

}  // namespace
