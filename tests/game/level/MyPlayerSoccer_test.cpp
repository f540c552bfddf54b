/*
 * Checks what a figure does when something enters its trigger area: a ball from another rig is
 * passed on, a ball from its own rig flies on, and a rolling ButtonOpener is stopped. The fixture
 * adds a second rig to the launcher's level and ties each figure to its own rig's launch point
 * through BallPointMe. The cases throw through simulated pointer input, then read which objects
 * are active and what was logged. Frames have to run before a throw, because the launcher starts
 * and arms on the first one.
 */
#include "game/level/MyPlayerSoccer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/PassTheBall.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Object;
using engine::Vec3;

// A team-play level: the rig of the launcher tests plus a second rig to the right, its launch
// point waiting (inactive) for a pass. Every figure can be reached through a trigger area.
class MyPlayerSoccerTest : public launchertest::LauncherTest {
 protected:
  void BuildLevel() override {
    LauncherTest::BuildLevel();
    launchPoint->AddComponent<game::PassTheBall>();
    Object& rig = world().CreateObject("Rig2");
    receiver = &world().CreateObject("BallPoint", &rig);
    receiver->tag = "BallPoint";
    receiver->transform().SetPosition({6, -2, 0});
    // Switched off, so the first rig's launch point is the only active one until a pass turns this
    // one on.
    receiver->SetActive(false);
    world().CreateObject("Ball", receiver);
    auto* otherLauncher = receiver->AddComponent<game::BallSoccer>();
    mate1 = MakeFigure(rig, "MyPlayer1", {5.5f, -2, 0});
    mate2 = MakeFigure(rig, "MyPlayer2", {6.5f, -2, 0});
    mate2->SetActive(false);
    otherLauncher->MyPlayerObj1 = mate1;
    otherLauncher->MyPlayerObj2 = mate2;
    for (Object* figure : {figure1, figure2, mate1, mate2}) {
      // Here rig is the second rig, so mate1 and mate2 get the receiver, while figure1 and figure2
      // get the first launch point.
      figure->GetComponent<game::MyPlayerSoccer>()->BallPointMe =
          figure->transform().parent() == &rig ? receiver : launchPoint;
      auto* area = figure->AddComponent<engine::BoxCollider2D>();
      area->isTrigger = true;
      // Reaches 0.7 units to each side. Figure 1 stands at x = -3.5, so its area spans -4.2 to
      // -2.8 and takes in the launch point at -3: a thrown ball begins inside it.
      area->size = {1.4f, 1.4f};
    }
  }

  Object* receiver = nullptr;
  Object* mate1 = nullptr;
  Object* mate2 = nullptr;
};

TEST_F(MyPlayerSoccerTest, BallReachingAnotherRigsFigureIsPassedWithoutSpendingAThrow) {
  Frames(2);
  Throw({0, -0.4f}, {-3, 0});
  // Both rigs have a figure named MyPlayer1. Dropping the lines logged during the throw makes sure
  // the name found below comes from the receiving one.
  engine::Log::ClearCapture();
  // Places the ball inside mate1's area, 0.3 above its centre, instead of relying on a flight that
  // happens to arrive there.
  ActiveBall()->transform().SetPosition(mate1->transform().position() + Vec3{0, 0.3f, 0});
  Frames(2);
  EXPECT_TRUE(Named("BallSoccer(Clone)").empty());
  EXPECT_TRUE(engine::Log::Contains("MyPlayer1"));
  EXPECT_TRUE(engine::Log::Contains("This is To Pass the Ball"));
  EXPECT_FALSE(launchPoint->activeSelf());
  EXPECT_TRUE(receiver->activeSelf());
  EXPECT_TRUE(mate2->activeSelf()) << "the receiving rig turns to face back";
  EXPECT_FALSE(mate1->activeSelf());
  EXPECT_TRUE(launcher->trajectoryPoints.empty());
  // Leaves time for a late deduction, so an unchanged count means the pass cost no throw.
  Seconds(7);
  EXPECT_EQ(level->noOfBallToThrough, kThrows);
}

TEST_F(MyPlayerSoccerTest, BallTouchingItsOwnFigureFliesOn) {
  Frames(2);
  Throw({0, -0.4f}, {-3, 0});  // it leaves through figure 1's own area
  EXPECT_TRUE(engine::Log::Contains("No You Cant Pass"));
  EXPECT_FALSE(engine::Log::Contains("This is To Pass the Ball"));
  Seconds(1);
  EXPECT_NE(ActiveBall(), nullptr);
  EXPECT_TRUE(launchPoint->activeSelf());
  EXPECT_FALSE(receiver->activeSelf());
}

TEST_F(MyPlayerSoccerTest, RollingButtonOpenerStopsDeadAtAFigure) {
  Object& roller = world().CreateObject("Roller");
  roller.tag = "ButtonOpener";
  roller.transform().SetPosition(figure1->transform().position() + Vec3{-2, 0, 0});
  auto* body = roller.AddComponent<engine::Rigidbody2D>();
  // Without gravity the roller keeps to the figure's height, with no floor needed.
  body->gravityScale = 0;
  roller.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
  Frames(1);
  body->SetVelocity({3, 0});
  // The roller's edge starts 1.1 units from the figure's area (2 - 0.7 - 0.2), which takes about
  // 0.37 s at speed 3, so half a second includes the contact.
  Seconds(0.5);
  EXPECT_EQ(body->velocity().x, 0);
  EXPECT_LT(roller.transform().position().x, figure1->transform().position().x);
}

}  // namespace
