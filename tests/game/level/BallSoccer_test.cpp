#include "game/level/BallSoccer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/gadgets/OnCollisionObjDAct.h"
#include "game/level/DotSlider.h"
#include "game/level/ImageTimer.h"
#include "game/level/SoccerBallMan.h"
#include "tests/game/level/LauncherRig.h"
#include "tests/support/HookRecorder.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using launchertest::LauncherTest;
using launchertest::MessageLog;

// The ball's first physics step adds half the world's gravity on top of the launch.
constexpr float kFirstStepFall = -9.81f * 0.5f / 60;

class BallSoccerTest : public LauncherTest {};

bool PlaneShown(Object& dot) {
  return dot.FindChild("plane")->GetComponent<engine::MeshRenderer>()->enabled();
}

TEST_F(BallSoccerTest, ArmsWithSixtyDotsTheNearestTwoHiddenAndAHiddenArrow) {
  Frames(2);
  ASSERT_EQ(launcher->trajectoryPoints.size(), 60u);
  for (size_t i = 0; i < 60; ++i) EXPECT_EQ(PlaneShown(*launcher->trajectoryPoints[i]), i >= 2);
  EXPECT_EQ(Named("LastPoint").size(), 1u);
  EXPECT_EQ(launcher->trajectoryPoints[59]->name, "LastPoint");
  EXPECT_EQ(Named("TrajectoryPoint(Clone)").size(), 59u);

  std::vector<Object*> arrows = Named("Arrow(Clone)");
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->transform().parent(), launchPoint);
  EXPECT_EQ(arrows[0]->transform().localScale, Vec3(0, 1, 1));
  EXPECT_FLOAT_EQ(arrows[0]->transform().localPosition.z, 2);  // the dot template's depth
  EXPECT_EQ(handle->transform().position(), kLaunchPoint);
}

struct PressCase {
  float dx, dy;  // pixels moved while held
  bool aims;
};

class AimThreshold : public LauncherTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(AimThreshold, OnlyATravelOfMoreThanFivePixelsAimsAndOnlyAnAimThrows) {
  const PressCase c = GetParam();
  Frames(2);
  const Vec2 at{-3, 0};
  Press(at);
  MovePixels(at, c.dx, c.dy);
  EXPECT_EQ(launcher->isPressed, c.aims);
  Release();
  Seconds(1);
  EXPECT_EQ(ActiveBall() != nullptr, c.aims);
  EXPECT_EQ(restingBall->activeSelf(), !c.aims);
}

INSTANTIATE_TEST_SUITE_P(BallSoccer, AimThreshold,
                         ::testing::Values(PressCase{0, 0, false}, PressCase{5, 0, false},
                                           PressCase{3, 4, false}, PressCase{4, 4, true},
                                           PressCase{0, -6, true}));

struct LaunchCase {
  Vec2 drag;     // handle moved from where the aim began, world units
  Vec2 preview;  // the preview velocity that drag shows
  Vec2 force;    // the launch force, newtons, for one physics step
};

class Launch : public LauncherTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launch, BallLeavesWithThePreviewVelocityPushedByTheLaunchForce) {
  const LaunchCase c = GetParam();
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + c.drag);
  // What the preview shows: dot 0 sits 0.075 s along a path with the full world gravity.
  const Vec3 dot0 = launcher->trajectoryPoints[0]->transform().position();
  const float t = 0.075f;
  EXPECT_NEAR((dot0.x - kLaunchPoint.x) / t, c.preview.x, 1e-3);
  EXPECT_NEAR((dot0.y - kLaunchPoint.y + 0.5f * 9.81f * t * t) / t, c.preview.y, 1e-3);

  Release();
  for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
  Frames(1);
  Object* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  auto* body = ball->GetComponent<engine::Rigidbody2D>();
  EXPECT_NEAR(body->velocity().x, c.preview.x, 1e-3);
  EXPECT_NEAR(body->velocity().y, c.preview.y + kFirstStepFall, 1e-3);
  // The force itself, as the one physics step it acted for shows it: F = m * dv / dt, with the
  // step's own fall taken out. A wrong factor shows here whatever mass the ball is given.
  const float step = static_cast<float>(engine::PhysicsSystem::kFixedStep);
  const float mass = body->simulatedMass();
  EXPECT_NEAR(mass * body->velocity().x / step, c.force.x, 1e-2);
  EXPECT_NEAR(mass * (body->velocity().y - kFirstStepFall) / step, c.force.y, 1e-2);
  EXPECT_FLOAT_EQ(body->gravityScale, 0.5f);
  EXPECT_TRUE(body->bullet);
}

INSTANTIATE_TEST_SUITE_P(BallSoccer, Launch,
                         ::testing::Values(LaunchCase{{0, -0.2f}, {0, 5}, {0, 17.75f}},
                                           LaunchCase{{-0.4f, -0.4f}, {10, 10}, {35.5f, 35.5f}},
                                           LaunchCase{
                                               {-0.6f, 0.1f}, {15, -2.5f}, {53.25f, -8.875f}}));

TEST_F(BallSoccerTest, PullOfAFifthOfAUnitDownPreviewsFiveUpAndPushesWithSeventeenPointSevenFive) {
  // A pull of 0.2 units straight down from where the aim began.
  const Vec3 from{1, 2, 0}, to{1, 1.8f, 0};
  const Vec2 preview = launcher->GetForceFrom(from, to);
  const Vec2 force = launcher->GetForceFrom2(from, to);
  EXPECT_NEAR(preview.x, 0, 1e-5);
  EXPECT_NEAR(preview.y, 5, 1e-4);
  EXPECT_NEAR(force.x, 0, 1e-5);
  EXPECT_NEAR(force.y, 17.75f, 1e-4);
}

TEST_F(BallSoccerTest, ReleaseKicksThenLaunchesFromTheLaunchPoint) {
  Object& timer = world().CreateObject("TimerImage");
  timer.SetActive(false);
  level->TimerImage = &timer;
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0, -0.5f});
  Release();
  Frames(1);  // the kick
  EXPECT_EQ(MessageLog::Journal(),
            (std::vector<std::string>{"MyPlayer1.StartAnimation", "MyPlayer2.StartAnimation"}));
  EXPECT_EQ(launcher->arrowDirection->transform().localScale, Vec3(0, 1, 1));
  EXPECT_EQ(ActiveBall(), nullptr);
  EXPECT_TRUE(restingBall->activeSelf());

  Seconds(0.15);
  Object* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->name, "BallSoccer(Clone)");
  EXPECT_NEAR(ball->transform().position().x, kLaunchPoint.x, 0.3);
  EXPECT_FALSE(restingBall->activeSelf());
  EXPECT_TRUE(timer.activeSelf());
  auto* man = ball->GetComponent<game::SoccerBallMan>();
  EXPECT_EQ(man->currentBallPoint.Get(), launcher);
  EXPECT_EQ(man->CurrentballPlayer[0].Get(), figure1);
  EXPECT_EQ(man->CurrentballPlayer[1].Get(), figure2);
}

TEST_F(BallSoccerTest, AimLeansTheLaunchPointAndSizesTheArrowUpToOneAndAHalfUnits) {
  struct Step {
    Vec2 drag;
    float arrowScaleX;
  };
  const std::vector<Step> steps = {
      {{-1, 0}, -1}, {{-2, 0}, -1}, {{0, -0.5f}, -0.5f}, {{-1.5f, 0}, -1.5f}, {{0, -1.6f}, -1.5f}};
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  for (const Step& s : steps) {
    MoveTo(start + s.drag);
    EXPECT_NEAR(launcher->arrowDirection->transform().localScale.x, s.arrowScaleX, 1e-4)
        << "drag " << s.drag.x << ", " << s.drag.y;
  }
  // Straight up is 90 degrees; the launch point leans by that times the frame's 1/60 s.
  EXPECT_NEAR(launchPoint->transform().rotation(), 1.5f, 1e-3);
}

TEST_F(BallSoccerTest, PreviewDotsLieOnTheBallisticPathAndTheArrowPointsAtTheFirst) {
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{-0.4f, 0});  // preview velocity (10, 0)
  const Vec3 first = launcher->trajectoryPoints.front()->transform().position();
  const Vec3 last = launcher->trajectoryPoints.back()->transform().position();
  EXPECT_NEAR(first.x, kLaunchPoint.x + 0.75f, 1e-4);
  EXPECT_NEAR(first.y, kLaunchPoint.y - 0.02759f, 1e-4);
  EXPECT_FLOAT_EQ(first.z, 2);
  EXPECT_NEAR(last.x, kLaunchPoint.x + 45, 1e-3);
  EXPECT_NEAR(last.y, kLaunchPoint.y - 99.33f, 1e-2);
  EXPECT_FLOAT_EQ(last.z, 2);
  const float toFirst = std::atan2(-0.02759f, 0.75f) * engine::kRad2Deg;
  EXPECT_NEAR(launcher->arrowDirection->transform().rotation(), toFirst, 1e-2);
  EXPECT_TRUE(figure1->activeSelf());  // the path runs the way figure 1 faces
}

class FigureSwap : public LauncherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FigureSwap, PathEndingFiveUnitsBehindTheLaunchPointSwapsFiguresAndReBasesTheAim) {
  const bool shouldNotAdjust = GetParam();
  figure1->GetComponent<game::MyPlayerSoccer>()->shouldNotAdjust = shouldNotAdjust;
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0.2f, 0});  // path toward -x, far end 22.5 units left of the launch point
  EXPECT_FALSE(figure1->activeSelf());
  EXPECT_TRUE(figure2->activeSelf());
  const Vec3 endAtSwap = launcher->LastObj->transform().position();

  MoveTo(start + Vec2{0.4f, 0});
  const Vec3 endNext = launcher->LastObj->transform().position();
  if (shouldNotAdjust) {
    // No pause: the dots follow the finger at once, measured from the original start.
    EXPECT_NEAR(endNext.x, kLaunchPoint.x - 10 * 4.5f, 1e-3);
    return;
  }
  EXPECT_EQ(endNext, endAtSwap);  // frozen while the aim is re-based
  Seconds(0.3);
  // Re-based where the finger was 0.1 s after the swap: with the finger still, no pull at all.
  EXPECT_NEAR(launcher->LastObj->transform().position().x, kLaunchPoint.x, 1e-3);
  EXPECT_TRUE(figure2->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BallSoccer, FigureSwap, ::testing::Bool());

// Whether the kicker turns round depends on the aim alone: where the path ends against the launch
// point (x = -3), on the side the shown figure faces, wherever on the screen the press went down.
struct TurnCase {
  const char* name;
  bool figure2First;
  float pressX;  // where the finger goes down; the screen spans x = -8 to 8
  Vec2 drag;     // the pull from where the aim began
  bool turns;
};

class TurnRound : public LauncherTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnRound, TheKickerTurnsOnlyWhenThePathEndsMoreThanFiveUnitsBehindTheLaunchPoint) {
  const TurnCase c = GetParam();
  if (c.figure2First) launcher->SwitchByBuzzer();
  Frames(2);
  const Vec2 start = BeginAim({c.pressX, 0});
  MoveTo(start + c.drag);
  Frames(1);
  const bool figure2Now = figure2->activeSelf();
  EXPECT_EQ(figure2Now != c.figure2First, c.turns);
  EXPECT_NE(figure1->activeSelf(), figure2Now);
  EXPECT_TRUE(launcher->isPressed);
}

// A pull of dx gives a path that ends 25 * 4.5 * -dx from the launch point: 0.0436 ends it
// 4.9 units behind, 0.0453 5.1 units behind.
INSTANTIATE_TEST_SUITE_P(
    BallSoccer, TurnRound,
    ::testing::Values(TurnCase{"ForwardPressedFarLeft", false, -7.5f, {-0.2f, -0.2f}, false},
                      TurnCase{"ForwardPressedAtTheLaunchPoint", false, -3, {-0.2f, -0.2f}, false},
                      TurnCase{"ForwardPressedMidRight", false, 3, {-0.2f, -0.2f}, false},
                      TurnCase{"ForwardPressedFarRight", false, 7.5f, {-0.2f, -0.2f}, false},
                      TurnCase{"LongForwardPressedFarRight", false, 7.5f, {-1.5f, -1}, false},
                      TurnCase{"StraightUpPressedFarRight", false, 7.5f, {0, -0.3f}, false},
                      TurnCase{"BackwardPressedFarLeft", false, -7.5f, {0.2f, -0.2f}, true},
                      TurnCase{"BackwardPressedFarRight", false, 7.5f, {0.2f, -0.2f}, true},
                      TurnCase{"EndsJustShortOfFiveBehind", false, 0, {0.0436f, 0}, false},
                      TurnCase{"EndsJustPastFiveBehind", false, 0, {0.0453f, 0}, true},
                      TurnCase{"Figure2ForwardPressedFarLeft", true, -7.5f, {0.2f, -0.2f}, false},
                      TurnCase{"Figure2ForwardPressedFarRight", true, 7.5f, {0.2f, -0.2f}, false},
                      TurnCase{"Figure2BackwardPressedFarLeft", true, -7.5f, {-0.2f, -0.2f}, true},
                      TurnCase{"Figure2EndsJustShortOfFiveAhead", true, 0, {-0.0436f, 0}, false},
                      TurnCase{"Figure2EndsJustPastFiveAhead", true, 0, {-0.0453f, 0}, true}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

// The game camera frames the launch point by the figure shown, so a swap moves the camera 10
// units and the world under a finger that holds still.
struct SwapCase {
  const char* name;
  bool figure2First;
  Vec2 press;  // where the finger goes down, in the world as the camera first frames it
  float pull;  // pixels it then pulls along x, 4 at a time, before it holds still
  bool figure2After;
};

class FigureSwapWithTheGameCamera : public LauncherTest,
                                    public ::testing::WithParamInterface<SwapCase> {
 protected:
  void BuildLevel() override {
    LauncherTest::BuildLevel();
    world().Find("Main Camera")->AddComponent<game::CameraManager>();
  }
};

TEST_P(FigureSwapWithTheGameCamera, AStillFingerKeepsTheAimAndTheFiguresSwapOnce) {
  const SwapCase c = GetParam();
  if (c.figure2First) launcher->SwitchByBuzzer();
  Frames(2);
  int swaps = 0;
  bool figure2Shown = figure2->activeSelf();
  auto frame = [&] {
    Frames(1);
    if (figure2->activeSelf() != figure2Shown) ++swaps;
    figure2Shown = figure2->activeSelf();
  };
  // The finger moves on the glass: pixels, whatever the camera does meanwhile.
  const Vec2 pixel = PixelOf(c.press);
  input_->PointerDown(pixel.x, pixel.y);
  frame();
  const int steps = static_cast<int>(std::abs(c.pull) / 4);
  for (int step = 1; step <= steps; ++step) {
    input_->PointerMove(pixel.x + std::copysign(4.0f * static_cast<float>(step), c.pull), pixel.y);
    frame();
  }
  for (int still = 0; still < 30; ++still) frame();  // past any re-base
  const float endHeld = launcher->LastObj->transform().position().x;
  for (int still = 0; still < 90; ++still) frame();

  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(figure2->activeSelf(), c.figure2After);
  EXPECT_NE(figure1->activeSelf(), c.figure2After);
  // The aim holds while the finger does, and the path runs the way the shown figure faces.
  const float end = launcher->LastObj->transform().position().x;
  EXPECT_EQ(end, endHeld);
  if (c.figure2After)
    EXPECT_LE(end, kLaunchPoint.x + 1e-3f);
  else
    EXPECT_GE(end, kLaunchPoint.x - 1e-3f);
  Release();
  Seconds(0.5);
  ASSERT_NE(ActiveBall(), nullptr);
  EXPECT_EQ(ActiveBall()->GetComponent<game::SoccerBallMan>()->followVal, c.figure2After ? -5 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    BallSoccer, FigureSwapWithTheGameCamera,
    // Figure 1 frames the world from x = -6 to 10, figure 2 from -16 to 0.
    ::testing::Values(SwapCase{"BackwardsFromTheLeftHalf", false, {-4, 0}, 40, true},
                      SwapCase{"BackwardsFromTheRightHalf", false, {6, 0}, 40, true},
                      SwapCase{"ForwardsFromTheRightHalf", true, {-2, 0}, -40, false},
                      SwapCase{"ForwardsFromTheLeftHalf", true, {-12, 0}, -40, false}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

struct FollowCase {
  bool figure2Shown;
  int followVal;
};

class CameraLead : public LauncherTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraLead, BallLeadsTowardTheShownFiguresSide) {
  if (GetParam().figure2Shown) launcher->SwitchByBuzzer();
  Frames(2);
  Throw({0, -0.4f}, {-3, 0});  // straight up: no swap either way
  ASSERT_NE(ActiveBall(), nullptr);
  EXPECT_EQ(ActiveBall()->GetComponent<game::SoccerBallMan>()->followVal, GetParam().followVal);
}

INSTANTIATE_TEST_SUITE_P(BallSoccer, CameraLead,
                         ::testing::Values(FollowCase{false, 5}, FollowCase{true, -5}));

TEST_F(BallSoccerTest, BallAliveAfterSixSecondsIsRemovedAndCostsAThrowLater) {
  Object& timer = world().CreateObject("TimerImage");
  timer.AddComponent<game::ImageTimer>();
  timer.SetActive(false);
  level->TimerImage = &timer;
  game::DotSlider::alreadyTouch = true;  // a belt dot holds the ball
  Frames(2);
  const std::vector<engine::Handle<Object>> firstRow = launcher->trajectoryPoints;
  Throw({0, -0.2f}, {-3, 0});  // the ball flew one frame
  engine::Handle<Object> timerLeft = &timer;
  Seconds(5.9);
  EXPECT_NE(ActiveBall(), nullptr);
  EXPECT_TRUE(timer.activeSelf());
  Seconds(0.2);  // 6.1 s
  EXPECT_TRUE(Named("BallSoccer(Clone)").empty());
  EXPECT_FALSE(timerLeft);
  EXPECT_FALSE(game::DotSlider::alreadyTouch);
  EXPECT_EQ(level->noOfBallToThrough, kThrows);
  EXPECT_FALSE(restingBall->activeSelf());
  Seconds(0.5);  // 6.6 s
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
  EXPECT_TRUE(restingBall->activeSelf());
  EXPECT_TRUE(launcher->trajectoryPoints.empty());
  for (const engine::Handle<Object>& dot : firstRow) {
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->activeInHierarchy()) << "a dot is still shown after the re-arm";
  }

  // The next aim arms again with the same row of dots, shown again with the
  // nearest two still hidden; no copy of the dot template is made for it.
  BeginAim({-3, 0});
  Frames(2);
  ASSERT_EQ(launcher->trajectoryPoints.size(), 60u);
  EXPECT_EQ(launcher->trajectoryPoints, firstRow);
  EXPECT_TRUE(launcher->isPressed);
  for (size_t i = 0; i < 60; ++i) {
    EXPECT_TRUE(firstRow[i]->activeInHierarchy());
    EXPECT_EQ(PlaneShown(*firstRow[i]), i >= 2);
  }
  EXPECT_EQ(Named("TrajectoryPoint(Clone)").size(), 59u);
  EXPECT_EQ(Named("LastPoint").size(), 1u);
}

TEST_F(BallSoccerTest, BallTakenAwayBeforeSixSecondsSpendsNoThrow) {
  Frames(2);
  Throw({0, -0.2f}, {-3, 0});
  Seconds(1);
  world().Destroy(*ActiveBall());  // as the goal net does
  Seconds(7);
  EXPECT_EQ(level->noOfBallToThrough, kThrows);
  EXPECT_TRUE(launcher->isBallThrown);
  EXPECT_EQ(launcher->trajectoryPoints.size(), 60u);
}

TEST_F(BallSoccerTest, TwoReArmsOfOneBallSpendOneThrow) {
  Frames(2);
  Throw({0, -0.2f}, {-3, 0});
  Seconds(1);
  // Two blocking areas take the same ball in one step, each re-arming the launcher.
  Object& blocker = world().CreateObject("Blocker");
  auto* host = blocker.AddComponent<kstest::HookRecorder>();
  host->StartSequence(launcher->ResetToThroughAgain());
  host->StartSequence(launcher->ResetToThroughAgain());
  world().Destroy(*ActiveBall());
  Seconds(1);
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
  EXPECT_FALSE(launcher->isBallThrown);
  Seconds(6);
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
}

TEST_F(BallSoccerTest, ThrowIsSpentBetweenSixAndAHalfAndSixPointSixSecondsAfterTheLaunch) {
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0, -0.2f});
  Release();
  // The frame whose sequences launched the ball: the 6 s allowance and the 0.55 s re-arm count
  // from here.
  for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
  ASSERT_TRUE(launcher->isBallThrown);
  Frames(390);  // 6.5 s
  EXPECT_EQ(level->noOfBallToThrough, kThrows);
  EXPECT_FALSE(restingBall->activeSelf());
  Frames(6);  // 6.6 s
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
  EXPECT_TRUE(restingBall->activeSelf());
}

TEST_F(BallSoccerTest, LaunchPlaysTheKickSoundOnceAsTheBallLeaves) {
  content_.SilentClip("ballClip");
  engine::AudioSystem& audio = AddSilentAudio();
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0, -0.2f});
  Release();
  Frames(2);  // kicking: the ball has not left yet
  EXPECT_TRUE(audio.playedClips().empty());
  for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
  EXPECT_EQ(audio.playedClips(), std::vector<std::string>{"ballClip"});
  Seconds(1);
  EXPECT_EQ(audio.playedClips(), std::vector<std::string>{"ballClip"});
}

// A second touch of the screen while the kick plays out (a quick double tap is common on a
// phone) belongs to no throw: the first pull launches the ball, once.
struct SecondTouchCase {
  const char* name;
  Vec2 pull;          // how far the second finger moves after it goes down (world units)
  int releaseFrames;  // frames after it goes down that it is let go; 0: held past the launch
};

class SecondTouchDuringTheKick : public LauncherTest,
                                 public ::testing::WithParamInterface<SecondTouchCase> {};

TEST_P(SecondTouchDuringTheKick, TheFirstPullLaunchesTheBallOnceAndSpendsOneThrow) {
  const SecondTouchCase c = GetParam();
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0, -0.2f});
  Release();
  Frames(1);  // the kick has begun
  Press({3, 2});
  if (c.pull.x != 0 || c.pull.y != 0) MoveTo(Vec2{3, 2} + c.pull);
  if (c.releaseFrames > 0) {
    Frames(c.releaseFrames);
    Release();
  }
  for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
  Frames(1);
  Object* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  const Vec2 v = ball->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, 0, 1e-3);
  EXPECT_NEAR(v.y, 5 + kFirstStepFall, 1e-3);
  Seconds(0.5);
  if (c.releaseFrames == 0) Release();
  EXPECT_EQ(MessageLog::Journal(),
            (std::vector<std::string>{"MyPlayer1.StartAnimation", "MyPlayer2.StartAnimation"}));
  EXPECT_EQ(Named("BallSoccer(Clone)").size(), 1u);
  Seconds(7);
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
  EXPECT_TRUE(Named("BallSoccer(Clone)").empty());
  // Ready again: the next aim makes its dots, and its pull throws as usual.
  const Vec2 again = BeginAim({-3, 0});
  Frames(2);
  MoveTo(again + Vec2{0, -0.2f});
  Release();
  for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
  Frames(1);
  ASSERT_NE(ActiveBall(), nullptr);
  EXPECT_NEAR(ActiveBall()->GetComponent<engine::Rigidbody2D>()->velocity().y, 5 + kFirstStepFall,
              1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    BallSoccer, SecondTouchDuringTheKick,
    ::testing::Values(SecondTouchCase{"Tap", {0, 0}, 1},
                      SecondTouchCase{"PullAndLetGo", {0.5f, -0.5f}, 2},
                      SecondTouchCase{"PullAndHoldPastTheLaunch", {0.5f, -0.5f}, 0}),
    [](const ::testing::TestParamInfo<SecondTouchCase>& info) { return info.param.name; });

// Letting go while the aim is being re-based after the figures swapped (0.3 s in which the dots
// hold still) throws the shot those dots show.
class LetGoWhileReBasing : public LauncherTest, public ::testing::WithParamInterface<int> {};

TEST_P(LetGoWhileReBasing, ThrowsTheShotTheFrozenDotsShow) {
  const int framesAfterTheSwap = GetParam();
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0.2f, -0.2f});  // backward: preview velocity (-5, 5)
  ASSERT_TRUE(figure2->activeSelf());
  ASSERT_FALSE(launcher->startGame) << "the aim is being re-based";
  Frames(framesAfterTheSwap);
  Release();
  EXPECT_FALSE(launcher->isPressed);
  for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
  Frames(1);
  Object* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  const Vec2 v = ball->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, -5, 1e-3);
  EXPECT_NEAR(v.y, 5 + kFirstStepFall, 1e-3);
  EXPECT_EQ(ball->GetComponent<game::SoccerBallMan>()->followVal, -5);
  Seconds(7);
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
  EXPECT_FALSE(launcher->isPressed);
  EXPECT_TRUE(launcher->startGame);
}

// Right after the swap, after the re-base point (0.1 s) and just before the dots move again.
INSTANTIATE_TEST_SUITE_P(BallSoccer, LetGoWhileReBasing, ::testing::Values(0, 8, 16));

struct GateCase {
  const char* name;
  bool cameraOpened;
  bool globalStop;
  bool otherBallInPlay;
  bool pressOnAButton;
  bool aims;
};

class InputGate : public LauncherTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InputGate, AimNeedsOpenInputAndNoBallInPlay) {
  const GateCase c = GetParam();
  game::CameraManager::isStart = c.cameraOpened;
  game::GameManager::globalStop = c.globalStop;
  if (c.otherBallInPlay) world().CreateObject("OtherBall").tag = "SoccerBall";
  if (c.pressOnAButton) {
    // A button right where the press lands, as the pause button sits over the level.
    world().AddSystem(std::make_unique<engine::UiSystem>());
    Object& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Object& button = world().CreateObject("PauseButton", &canvas);
    button.AddComponent<engine::RectTransform>()->anchoredPosition = {-240, 0};
    button.AddComponent<engine::UiImage>();
  }
  Frames(2);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0, -0.4f});
  EXPECT_EQ(launcher->isPressed, c.aims);
  Release();
  Seconds(0.5);
  EXPECT_EQ(Named("BallSoccer(Clone)").size(), c.aims ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    BallSoccer, InputGate,
    ::testing::Values(GateCase{"Open", true, false, false, false, true},
                      GateCase{"CameraStillPanning", false, false, false, false, false},
                      GateCase{"GlobalStop", true, true, false, false, false},
                      GateCase{"AnotherBallInPlay", true, false, true, false, false},
                      GateCase{"PressOnAButton", true, false, false, true, false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

TEST_F(BallSoccerTest, BecomingActiveLogsAndShowsTheReactorsMessage) {
  Object& point = world().CreateObject("OtherPoint");
  Object& message = world().CreateObject("Message");
  message.SetActive(false);
  point.AddComponent<game::OnCollisionObjDAct>()->messageObj = &message;
  point.AddComponent<game::BallSoccer>();
  EXPECT_TRUE(message.activeSelf());
  EXPECT_TRUE(engine::Log::Contains("Me Enable"));
  EXPECT_TRUE(engine::Log::Contains("Found Some THing"));

  engine::Log::ClearCapture();
  launchPoint->SetActive(false);
  launchPoint->SetActive(true);
  EXPECT_TRUE(engine::Log::Contains("Me Enable"));
  EXPECT_FALSE(engine::Log::Contains("Found Some THing"));
}

TEST_F(BallSoccerTest, FiguresFlipByBuzzerAlwaysAndByPassUnlessTheLauncherKeepsThem) {
  struct Case {
    bool shouldSwitchByPass;
    const char* operation;
    bool figure1ShownAfter;
  };
  const std::vector<Case> cases = {{true, "SwitchToPos", false},
                                   {false, "SwitchToPos", true},
                                   {false, "SwitchByBuzzer", false},
                                   {true, "SwitchByBuzzer", false}};
  Frames(2);
  for (const Case& c : cases) {
    figure1->SetActive(true);
    figure2->SetActive(false);
    launcher->shouldSwitchByPass = c.shouldSwitchByPass;
    launchPoint->SendMessage(c.operation);
    EXPECT_EQ(figure1->activeSelf(), c.figure1ShownAfter) << c.operation;
    EXPECT_EQ(figure2->activeSelf(), !c.figure1ShownAfter) << c.operation;
  }
}

TEST_F(BallSoccerTest, ResetToThroughReArmsAtOnceWithoutSpendingAThrow) {
  Frames(2);
  Throw({0, -0.2f}, {-3, 0});
  world().Destroy(*ActiveBall());  // passed to another rig
  launcher->ResetToThrough();
  Frames(1);
  EXPECT_TRUE(restingBall->activeSelf());
  EXPECT_EQ(level->noOfBallToThrough, kThrows);
  const Vec2 start = BeginAim({-3, 0});
  MoveTo(start + Vec2{0, -0.3f});
  EXPECT_TRUE(launcher->isPressed);
}

}  // namespace
