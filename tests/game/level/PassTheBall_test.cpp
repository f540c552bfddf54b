// Team play: a ball thrown from one rig that reaches a figure of another rig is passed. The
// receiving rig takes over ready to throw, the camera moves to it, and the pass spends no throw.
#include "game/level/PassTheBall.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/level/BallSoccer.h"
#include "game/level/DragPoint.h"
#include "game/level/GameManager.h"
#include "game/level/LauncherTypes.h"
#include "game/level/MyPlayerSoccer.h"
#include "tests/game/level/CameraLevel.h"
#include "tests/support/WorldTest.h"

using engine::Object;
using engine::Vec3;
using game::BallSoccer;

namespace {

struct Rig {
  Object* point = nullptr;
  BallSoccer* launcher = nullptr;
  Object* figure1 = nullptr;
  Object* figure2 = nullptr;
};

class PassTheBallTest : public kstest::CameraLevel {
 protected:
  void SetUp() override {
    CameraLevel::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterLauncherTypes(types); });
    std::ofstream(content_.path() / "templates" / "BallSoccer.json") << R"({
      "name": "BallSoccer", "tag": "SoccerBall",
      "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.25},
                     {"type": "SoccerBallMan"}]})";
    CameraManagerIsOpen();
  }

  // Input is open at once, as in any level after the first of a run.
  static void CameraManagerIsOpen() { game::CameraManager::isStart = true; }

  // Rig A throws from x = 0; rig B stands at x = 4 with figure 1 at x = 3 in the line of fire.
  void MakeTeamLevel(bool receiverFlipsOnPass) {
    level_ = world().CreateObject("GameManager").AddComponent<game::GameManager>();
    level_->noOfBallToThrough = 3;
    world().CreateObject("DragPoint").AddComponent<game::DragPoint>();
    camera_ = &StagedMainCamera(&manager_, 0);
    Wake(*camera_);
    a_ = MakeTeamRig("RigA", 0, false);
    b_ = MakeTeamRig("RigB", 4, true);
    b_.launcher->shouldSwitchByPass = receiverFlipsOnPass;
    b_.point->SetActive(false);
    Frames(2);
  }

  Rig MakeTeamRig(const std::string& name, float x, bool catches) {
    Rig rig;
    Object& root = world().CreateObject(name);
    rig.point = &world().CreateObject("BallPoint", &root);
    rig.point->tag = "BallPoint";
    rig.point->transform().SetPosition({x, 0, 0});
    world().CreateObject("Ball", rig.point);  // the ball shown resting at the launcher
    rig.figure1 = &Figure(root, "MyPlayer1", {x - 1, 0, 0}, *rig.point, catches);
    rig.figure2 = &Figure(root, "MyPlayer2", {x + 1, 0, 0}, *rig.point, catches);
    rig.figure2->SetActive(false);
    rig.point->AddComponent<game::PassTheBall>();
    rig.launcher = rig.point->AddComponent<BallSoccer>();
    rig.launcher->MyPlayerObj1 = rig.figure1;
    rig.launcher->MyPlayerObj2 = rig.figure2;
    return rig;
  }

  Object& Figure(Object& rig, const std::string& name, Vec3 at, Object& point, bool catches) {
    Object& figure = world().CreateObject(name, &rig);
    figure.transform().SetPosition(at);
    figure.AddComponent<game::MyPlayerSoccer>()->BallPointMe = &point;
    if (catches) {
      auto* area = figure.AddComponent<engine::CircleCollider2D>();
      area->isTrigger = true;
      area->radius = 0.5f;
    }
    return figure;
  }

  // Press in the middle of the screen, pull `pixels` to the left or right, and let go. The
  // finger first moves just past the aiming threshold and waits there: a launcher that makes its
  // dots afresh for this throw starts the aim a frame later, from where the finger is then.
  void Throw(float pixels) {
    const float start = pixels < 0 ? -8.0f : 8.0f;
    input_->PointerDown(640, 400);
    Frames(1);
    input_->PointerMove(640 + start, 400);
    Frames(3);
    input_->PointerMove(640 + start + pixels / 2, 400);
    Frames(1);
    input_->PointerMove(640 + start + pixels, 400);
    Frames(3);
    input_->PointerUp();
    Frames(1);
  }

  int Throws() const { return level_->noOfBallToThrough; }

  game::GameManager* level_ = nullptr;
  Object* camera_ = nullptr;
  game::CameraManager* manager_ = nullptr;
  Rig a_, b_;
};

struct PassCase {
  const char* name;
  bool receiverFlipsOnPass;
  float cameraX;  // beside the receiving launch point (x = 4), on its shown figure's side
};

class PassTheBallPassTest : public PassTheBallTest,
                            public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTheBallPassTest, HandsPlayToTheReceivingRigWithoutSpendingAThrow) {
  const PassCase& c = GetParam();
  MakeTeamLevel(c.receiverFlipsOnPass);
  Throw(-80);  // pulled left: the shot goes right, into rig B's figure 1

  Seconds(1);
  EXPECT_TRUE(engine::Log::Contains("This is To Pass the Ball"));
  EXPECT_EQ(world().FindWithTag("SoccerBall"), nullptr);
  EXPECT_FALSE(a_.point->activeSelf());
  EXPECT_TRUE(b_.point->activeSelf());
  EXPECT_TRUE(b_.point->FindChild("Ball")->activeSelf());
  EXPECT_FALSE(b_.launcher->isBallThrown);
  EXPECT_EQ(b_.figure2->activeSelf(), c.receiverFlipsOnPass);
  EXPECT_EQ(b_.figure1->activeSelf(), !c.receiverFlipsOnPass);
  EXPECT_EQ(manager_->targetObj.Get(), b_.point);
  EXPECT_FLOAT_EQ(camera_->transform().position().x, c.cameraX);

  Seconds(7);  // well past the thrower's clean-up, which went with its launch point
  EXPECT_EQ(Throws(), 3);
}

INSTANTIATE_TEST_SUITE_P(Receivers, PassTheBallPassTest,
                         ::testing::Values(PassCase{"FlipsItsFigures", true, 4 - 5},
                                           PassCase{"KeepsItsFigures", false, 4 + 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassTheBallTest, AMissFromTheReceivingRigSpendsOneThrowAfterItsCleanUp) {
  MakeTeamLevel(true);
  Throw(-80);
  Seconds(1);
  ASSERT_TRUE(b_.point->activeSelf());

  Throw(80);  // from rig B, to the left, into nothing
  Seconds(0.3);
  ASSERT_NE(world().FindWithTag("SoccerBall"), nullptr);
  // Launched 0.15 s after the release: the throw is spent 6.55 s after the launch.
  Seconds(6.2);
  EXPECT_EQ(Throws(), 3);
  Seconds(0.4);
  EXPECT_EQ(Throws(), 2);
  EXPECT_TRUE(b_.point->FindChild("Ball")->activeSelf());
}

TEST_F(PassTheBallTest, TheThrowersOwnFigureIsNoPassAndTheBallFliesOn) {
  MakeTeamLevel(true);
  // The thrower's own figure stands in the line of fire, before rig B's.
  a_.figure1->transform().SetPosition({1.5f, 0, 0});
  auto* area = a_.figure1->AddComponent<engine::CircleCollider2D>();
  area->isTrigger = true;
  area->radius = 0.3f;
  Frames(1);
  Throw(-80);

  Seconds(1);
  const auto& log = engine::Log::Captured();
  auto at = [&log](const std::string& line) {
    return std::find_if(log.begin(), log.end(), [&](const auto& e) { return e.text == line; });
  };
  ASSERT_NE(at("No You Cant Pass"), log.end());
  EXPECT_LT(at("No You Cant Pass"), at("This is To Pass the Ball"));
  EXPECT_TRUE(b_.point->activeSelf());
  EXPECT_FALSE(a_.point->activeSelf());
}

TEST_F(PassTheBallTest, APassBackLeavesTheFirstRigReadyToThrowAgain) {
  MakeTeamLevel(true);  // rig B turns round on the pass: its shown figure faces rig A
  Throw(-80);           // A to B
  Seconds(1);
  ASSERT_TRUE(b_.point->activeSelf());
  // A's own figure is the one a ball from B reaches on its way back.
  auto* area = a_.figure1->AddComponent<engine::CircleCollider2D>();
  area->isTrigger = true;
  area->radius = 0.5f;
  Frames(1);

  Throw(80);  // B back to A
  Seconds(1);
  EXPECT_EQ(LogCount("This is To Pass the Ball"), 2);
  ASSERT_TRUE(a_.point->activeSelf());
  EXPECT_FALSE(b_.point->activeSelf());
  // A threw before and had its launch point switched off mid-throw: the pass back re-arms it.
  EXPECT_FALSE(a_.launcher->isBallThrown);
  EXPECT_TRUE(a_.point->FindChild("Ball")->activeSelf());

  Throw(80);  // and A throws again, away from B this time
  Seconds(0.3);
  EXPECT_NE(world().FindWithTag("SoccerBall"), nullptr) << "A's next throw leaves";
  EXPECT_EQ(Throws(), 3);
}

TEST_F(PassTheBallTest, APassToAFigureOfNoLaunchPointGivesTheBallBackToTheThrower) {
  MakeTeamLevel(true);
  b_.figure1->GetComponent<game::MyPlayerSoccer>()->BallPointMe.Reset();
  Throw(-80);
  Seconds(1);
  EXPECT_EQ(world().FindWithTag("SoccerBall"), nullptr) << "the ball went with the pass";
  EXPECT_TRUE(a_.point->activeSelf());
  EXPECT_FALSE(b_.point->activeSelf());
  EXPECT_FALSE(a_.launcher->isBallThrown);
  EXPECT_TRUE(a_.point->FindChild("Ball")->activeSelf());

  Throw(-80);
  Seconds(1);
  EXPECT_EQ(LogCount("This is To Pass the Ball"), 2) << "the thrower throws again";
  Seconds(7);
  EXPECT_EQ(Throws(), 3) << "neither throw was a miss";
}

TEST_F(PassTheBallTest, AThrowerWithNoPasserTakesTheBallBackWhenItReachesATeammate) {
  MakeTeamLevel(true);
  world().Destroy(*a_.point->GetComponent<game::PassTheBall>());
  Frames(1);
  Throw(-80);
  Seconds(1);
  EXPECT_EQ(world().FindWithTag("SoccerBall"), nullptr) << "the ball reached the teammate";
  EXPECT_TRUE(a_.point->activeSelf());
  EXPECT_FALSE(b_.point->activeSelf()) << "nothing took the pass";
  EXPECT_FALSE(a_.launcher->isBallThrown);
  EXPECT_TRUE(a_.point->FindChild("Ball")->activeSelf());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has no PassTheBall"));

  Throw(-80);
  Seconds(1);
  EXPECT_EQ(LogCount("This is To Pass the Ball"), 2) << "the thrower throws again";
  Seconds(7);
  EXPECT_EQ(Throws(), 3) << "neither throw was a miss";
}

}  // namespace
