#include "game/gadgets/VelocityMulti.h"

#include <gtest/gtest.h>

#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;
using engine::Vec2;

class VelocityMultiTest : public gadgettest::GadgetWorldTest {
 protected:
  // Drops a `tag` body from 2 units onto a springy pad (bounciness 1) carrying VelocityMulti
  // with `factor` (none when negative); returns its velocity the frame after it first touched.
  Vec2 Bounce(const char* tag, float factor) {
    Fresh();
    Object& pad = gadgettest::Block(world(), "Pad", {0, 0}, {3, 0.4f}, 1);
    if (factor >= 0) pad.AddComponent<game::VelocityMulti>()->slowDownSpeed = factor;
    Object& ball = gadgettest::Faller(world(), tag, {0, 2.2f});
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    Frames(2);
    EXPECT_TRUE(FramesUntil([&] { return body->velocity().y > -0.01f; }));
    return body->velocity();
  }
  void Fresh() {
    world_.reset();
    world_ = std::make_unique<engine::World>(Config());
  }
};

TEST_F(VelocityMultiTest, TheBallLeavesWithTwiceTheFactorTimesItsSpeed) {
  const Vec2 plain = Bounce("SoccerBall", -1);
  ASSERT_GT(plain.y, 3);  // the pad alone bounces it back up
  struct Case {
    const char* tag;
    float factor;
    float times;
  };
  for (const Case& c : {Case{"SoccerBall", 1, 2}, Case{"SoccerBall", 0.25f, 0.5f},
                        Case{"SoccerBall", 0, 0}, Case{"Untagged", 1, 1}}) {
    const Vec2 v = Bounce(c.tag, c.factor);
    EXPECT_NEAR(v.y, plain.y * c.times, 1e-3) << c.tag << " " << c.factor;
    EXPECT_NEAR(v.x, 0, 1e-4);
  }
}

TEST_F(VelocityMultiTest, EveryHitMultipliesAgain) {
  Object& pad = gadgettest::Block(world(), "Bumper", {0, 0}, {3, 0.4f}, 1);
  pad.AddComponent<game::VelocityMulti>();
  // Sideways across the top of the bumper, so the bounce keeps the ball's speed along it.
  Object& ball = gadgettest::Faller(world(), "SoccerBall", {-1, 0.45f}, {1, -2}, 0);
  pad.GetComponent<engine::Collider2D>()->friction = 0;  // nothing takes speed along the pad
  ball.GetComponent<engine::Collider2D>()->friction = 0;
  auto* body = ball.GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return body->velocity().y > 0; }));
  EXPECT_NEAR(body->velocity().x, 2, 1e-3);
  // Sent back down onto it: doubled again.
  body->SetVelocity({body->velocity().x, -body->velocity().y});
  ball.transform().SetPosition({0, 0.45f, 0});
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return body->velocity().y > 0; }));
  EXPECT_NEAR(body->velocity().x, 4, 1e-3);
}

}  // namespace
