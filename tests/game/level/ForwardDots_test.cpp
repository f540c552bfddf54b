#include "game/level/ForwardDots.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/DotSlider.h"
#include "tests/game/level/LauncherRig.h"
#include "tests/support/HookRecorder.h"

namespace {

using engine::Object;
using engine::Vec3;

class ForwardDotsTest : public launchertest::LauncherTest {
 protected:
  // A belt dot whose life runs on a host elsewhere, as the slider runs it.
  Object& Dot(Vec3 at) {
    Object* dot = world().Instantiate("dot", at);
    host().StartSequence(dot->GetComponent<game::ForwardDots>()->DestroyMe());
    return *dot;
  }
  engine::Component& host() {
    if (!host_) host_ = world().CreateObject("Belt").AddComponent<kstest::HookRecorder>();
    return *host_;
  }
  Object& DropBallOn(const Object& dot) {
    return *world().Instantiate("BallSoccer", dot.transform().position() + Vec3{0, 0.4f, 0});
  }

  kstest::HookRecorder* host_ = nullptr;
};

TEST_F(ForwardDotsTest, DriftsAlongItsOwnXAtOnePointTwoUnitsASecond) {
  struct Case {
    float rotation;
    Vec3 afterOneSecond;
  };
  const std::vector<Case> cases = {{0, {1.2f, 0, 0}}, {90, {0, 1.2f, 0}}, {180, {-1.2f, 0, 0}}};
  for (const Case& c : cases) {
    Object& dot = Dot({0, 0, 0});
    dot.transform().SetRotation(c.rotation);
    Seconds(1);
    const Vec3 at = dot.transform().position();
    EXPECT_NEAR(at.x, c.afterOneSecond.x, 1e-3) << "rotation " << c.rotation;
    EXPECT_NEAR(at.y, c.afterOneSecond.y, 1e-3) << "rotation " << c.rotation;
  }
}

TEST_F(ForwardDotsTest, CatchesOneBallAtATimeAndLetsItGoWhenItsTimeIsUp) {
  Object& catcher = Dot({-6, 0, 0});
  Object& other = Dot({6, 0, 0});
  Object& ball = DropBallOn(catcher);
  Seconds(0.5);
  EXPECT_EQ(ball.transform().parent(), &catcher);
  EXPECT_TRUE(game::DotSlider::alreadyTouch);
  EXPECT_TRUE(engine::Log::Contains("ItsHit"));

  Object& second = DropBallOn(other);
  Seconds(0.5);
  EXPECT_EQ(second.transform().parent(), nullptr) << "the belt already holds a ball";

  Seconds(3.4);  // 4.4 s since the catcher was spawned
  engine::Handle<Object> carried = &ball;
  ASSERT_TRUE(carried);
  EXPECT_EQ(ball.transform().parent(), nullptr);
  EXPECT_FALSE(game::DotSlider::alreadyTouch);
  EXPECT_TRUE(Named("dot(Clone)").empty());
}

TEST_F(ForwardDotsTest, CaughtBallTravelsWithTheDotUntilItIsLetGo) {
  // A belt dot as the game ships it: a small kinematic disc the ball could roll off.
  content_.Template("dot", R"({"name": "dot", "components": [
              {"type": "Rigidbody2D", "bodyType": "Kinematic"},
              {"type": "CircleCollider2D", "radius": 0.12}, {"type": "ForwardDots"}]})");
  Object& dot = Dot({-6, 0, 0});
  Object& ball = DropBallOn(dot);
  Seconds(0.5);
  ASSERT_EQ(ball.transform().parent(), &dot);
  const Vec3 offset = ball.transform().position() - dot.transform().position();
  // Carried for three seconds: the dot has drifted 3.6 units and the ball with it, neither
  // falling away under gravity nor slipping back along the dot.
  for (int second = 1; second <= 3; ++second) {
    Seconds(1);
    const Vec3 now = ball.transform().position() - dot.transform().position();
    EXPECT_NEAR(now.x, offset.x, 1e-3) << second << " s later";
    EXPECT_NEAR(now.y, offset.y, 1e-3) << second << " s later";
  }
  const auto* body = ball.GetComponent<engine::Rigidbody2D>();
  EXPECT_NEAR(body->velocity().Length(), 0, 1e-3);
  const Vec3 letGoAt = ball.transform().position();
  Seconds(1);  // 4.5 s since the dot was spawned: let go, the ball falls on its own again
  ASSERT_EQ(ball.transform().parent(), nullptr);
  Seconds(0.5);
  EXPECT_LT(ball.transform().position().y, letGoAt.y - 0.5f);
}

TEST_F(ForwardDotsTest, FlagLeftSetByAnEarlierLevelKeepsEveryDotFromCatching) {
  game::DotSlider::alreadyTouch = true;  // the last level ended while a dot held the ball
  Object& dot = Dot({0, 0, 0});
  Object& ball = DropBallOn(dot);
  Seconds(0.5);
  EXPECT_EQ(ball.transform().parent(), nullptr);
  EXPECT_FALSE(engine::Log::Contains("ItsHit"));
}

}  // namespace
