// The goal net: a ball entering it glows the net, clears the preview, is taken away a moment
// later, and the level-complete page follows 3 s after the entry.
#include "game/level/NetManager.h"

#include <algorithm>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/BallSoccer.h"
#include "game/level/DragPoint.h"
#include "game/level/GameManager.h"
#include "tests/game/level/CameraLevel.h"

using engine::Handle;
using engine::Object;

namespace {

class NetManagerTest : public kstest::CameraLevel {
 protected:
  void SetUp() override {
    CameraLevel::SetUp();
    completePage_ = &world().CreateObject("LevelCompletePage");
    auto* level = world().CreateObject("GameManager").AddComponent<game::GameManager>();
    level->LevelCompletePage = completePage_;
    level->noOfBallToThrough = 3;
    world().CreateObject("DragPoint").AddComponent<game::DragPoint>();
    Object& point = world().CreateObject("BallPoint");
    point.tag = "BallPoint";
    launcher_ = point.AddComponent<game::BallSoccer>();

    net_ = &world().CreateObject("Net");
    net_->transform().SetPosition({5, 0, 0});
    auto* area = net_->AddComponent<engine::BoxCollider2D>();
    area->isTrigger = true;
    area->size = {2, 2};
    glow_ = &world().CreateObject("Glow", net_);
    glow_->SetActive(false);
    net_->AddComponent<game::NetManager>()->glowEffect = glow_;
    Frames(2);  // the level starts and the launcher lays out its preview dots
  }

  // Something rolling right at 5 m/s from x = 2, without gravity, that reaches the net.
  Object& Roll(const std::string& tag) {
    Object& thing = world().CreateObject("Thing");
    thing.tag = tag;
    thing.transform().SetPosition({2, 0, 0});
    auto* body = thing.AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    thing.AddComponent<engine::CircleCollider2D>()->radius = 0.25f;
    body->SetVelocity({5, 0});
    return thing;
  }

  // Runs until the net glows (the entry frame); false when it never does within two seconds.
  bool UntilTheNetGlows() {
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      if (glow_->activeSelf()) return true;
    }
    return false;
  }

  int Played(const std::string& clip) const {
    const auto& played = audio_->playedClips();
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }

  int Dots() const { return CountNamed("TrajectoryPoint(Clone)") + CountNamed("LastPoint"); }

  int Logged(const std::string& line) const {
    int n = 0;
    for (const engine::LogEntry& e : engine::Log::Captured()) n += e.text == line;
    return n;
  }

  Object* completePage_ = nullptr;
  Object* net_ = nullptr;
  Object* glow_ = nullptr;
  game::BallSoccer* launcher_ = nullptr;
};

TEST_F(NetManagerTest, ABallInTheNetCompletesTheLevel) {
  ASSERT_EQ(Dots(), 60);
  Handle<Object> ball = &Roll("SoccerBall");

  ASSERT_TRUE(UntilTheNetGlows());
  EXPECT_EQ(Logged("Level Compelted"), 1);
  EXPECT_EQ(Dots(), 0);
  EXPECT_TRUE(launcher_->trajectoryPoints.empty());
  EXPECT_EQ(Played("bggoal"), 1);

  Seconds(0.1);
  EXPECT_TRUE(glow_->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(glow_->activeSelf());  // shown for 0.15 s
  EXPECT_TRUE(ball);
  Seconds(0.1);
  EXPECT_FALSE(ball);  // taken away 0.25 s after the entry

  Seconds(2.6);
  EXPECT_FALSE(completePage_->activeSelf());
  EXPECT_EQ(Played("levelcompleteBg"), 0);
  Seconds(0.2);
  EXPECT_TRUE(completePage_->activeSelf());
  EXPECT_EQ(Played("levelcompleteBg"), 1);
  EXPECT_EQ(launcher_->GameM->noOfBallToThrough, 3);
}

TEST_F(NetManagerTest, ASecondEntryOfTheSameBallOnlyGlowsAgain) {
  Object& ball = Roll("SoccerBall");
  ASSERT_TRUE(UntilTheNetGlows());
  Seconds(0.2);
  ASSERT_FALSE(glow_->activeSelf());

  // Back in before it is taken away.
  net_->GetComponent<game::NetManager>()->OnTriggerEnter2D({&ball, nullptr});
  EXPECT_TRUE(glow_->activeSelf());
  EXPECT_EQ(Logged("Level Compelted"), 2);

  Seconds(3.5);
  EXPECT_TRUE(completePage_->activeSelf());
  EXPECT_EQ(Played("bggoal"), 1);
  EXPECT_EQ(Played("levelcompleteBg"), 1);
}

TEST_F(NetManagerTest, AnythingButTheBallPassesThroughUnnoticed) {
  Handle<Object> box = &Roll("Untagged");
  EXPECT_FALSE(UntilTheNetGlows());
  Seconds(3.5);
  EXPECT_TRUE(box);
  EXPECT_EQ(Dots(), 60);
  EXPECT_EQ(Logged("Level Compelted"), 0);
  EXPECT_FALSE(completePage_->activeSelf());
}

}  // namespace
