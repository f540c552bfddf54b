#include "game/gadgets/AreaBlocker.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/CameraManager.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Object;
using launchertest::LauncherTest;

// What happens to the area while the re-arm it took on waits.
enum class Fate { Stays, Destroyed, Hidden, SwitchedOff };

struct BlockCase {
  const char* name;
  Fate fate;
  double reArmAfter;  // seconds from the ball's entry to the re-arm
};

class AreaBlockerTest : public LauncherTest, public ::testing::WithParamInterface<BlockCase> {
 protected:
  // Throws, then puts a blocking area round the flying ball: it enters at the next step.
  Object& ThrowIntoArea() {
    Frames(2);
    Throw({0, -0.2f}, {-3, 0});
    Object& area = world().CreateObject("BlockingArea");
    const engine::Vec3 at = ActiveBall()->transform().position();
    area.transform().SetPosition(at);
    auto* box = area.AddComponent<engine::BoxCollider2D>();
    box->size = {3, 3};
    box->isTrigger = true;
    area.AddComponent<engine::SpriteRenderer>();
    area.AddComponent<game::AreaBlocker>();
    Frames(1);
    return area;
  }
};

TEST_P(AreaBlockerTest, TheBallGoesAtOnceAndExactlyOneThrowIsSpentWhenTheLauncherReArms) {
  const BlockCase c = GetParam();
  Object& area = ThrowIntoArea();
  EXPECT_EQ(LogCount("Its Collided"), 1);
  EXPECT_TRUE(Named("BallSoccer(Clone)").empty());
  EXPECT_FALSE(area.GetComponent<engine::SpriteRenderer>()->enabled());  // never seen in play
  EXPECT_EQ(level->noOfBallToThrough, kThrows);

  Seconds(0.3);
  if (c.fate == Fate::Destroyed) world().Destroy(area);
  if (c.fate == Fate::Hidden) area.SetActive(false);
  if (c.fate == Fate::SwitchedOff) area.GetComponent<game::AreaBlocker>()->SetEnabled(false);
  Seconds(c.reArmAfter - 0.3 - 0.05);
  EXPECT_EQ(level->noOfBallToThrough, kThrows);
  EXPECT_TRUE(launcher->isBallThrown);
  Seconds(0.1);
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
  EXPECT_FALSE(launcher->isBallThrown);
  EXPECT_TRUE(restingBall->activeSelf());
  // The launcher's own six-second clean-up finds the ball gone and spends nothing more.
  Seconds(7);
  EXPECT_EQ(level->noOfBallToThrough, kThrows - 1);
}

// Taken over by the launcher, a re-arm starts its 0.55 s afresh.
INSTANTIATE_TEST_SUITE_P(AreaBlocker, AreaBlockerTest,
                         ::testing::Values(BlockCase{"AreaStays", Fate::Stays, 0.55},
                                           BlockCase{"AreaDestroyedFirst", Fate::Destroyed, 0.85},
                                           BlockCase{"AreaHiddenFirst", Fate::Hidden, 0.85},
                                           BlockCase{"AreaSwitchedOff", Fate::SwitchedOff, 0.55}),
                         [](const auto& info) { return info.param.name; });

class AreaBlockerCameraTest : public LauncherTest {};

TEST_F(AreaBlockerCameraTest, ABlockingAreaSendsTheCameraBackToTheLauncherAndIgnoresOtherBodies) {
  auto* camera = world().FindWithTag("MainCamera")->AddComponent<game::CameraManager>();
  Frames(2);
  Throw({0, -0.2f}, {-3, 0});
  Object* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(camera->targetObj.Get(), launchPoint);  // following the ball

  // A crate falls through the area untouched.
  Object& area = world().CreateObject("BlockingArea");
  area.transform().SetPosition({20, 0, 0});
  auto* box = area.AddComponent<engine::BoxCollider2D>();
  box->size = {3, 3};
  box->isTrigger = true;
  area.AddComponent<game::AreaBlocker>();
  Object& crate = world().CreateObject("Crate");
  crate.transform().SetPosition({20, 1, 0});
  crate.AddComponent<engine::Rigidbody2D>();
  crate.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
  Seconds(0.5);
  EXPECT_FALSE(crate.destroyed());
  EXPECT_EQ(LogCount("Its Collided"), 0);

  area.transform().SetPosition(ball->transform().position());
  Frames(1);
  EXPECT_EQ(LogCount("Its Collided"), 1);
  EXPECT_EQ(camera->targetObj.Get(), launchPoint);
}

}  // namespace
