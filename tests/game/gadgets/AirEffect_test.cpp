#include "game/gadgets/AirEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/World.h"
#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;
using engine::Vec2;
using gadgettest::Faller;

class AirEffectTest : public gadgettest::GadgetWorldTest {
 protected:
  Object& Bubble(Vec2 at) {
    Object& bubble = world().CreateObject("AirBubble");
    bubble.transform().SetPosition({at.x, at.y, 0});
    auto* area = bubble.AddComponent<engine::CircleCollider2D>();
    area->radius = 0.6f;
    area->isTrigger = true;
    bubble.AddComponent<game::AirEffect>();
    return bubble;
  }
};

TEST_F(AirEffectTest, EachBubbleLeansByAWholeDegreeFromMinusTenToNine) {
  std::set<float> tilts;
  for (int i = 0; i < 60; ++i) Bubble({float(i) * 3, 0});
  Frames(1);
  for (const auto& o : world().objects()) {
    const float tilt = o->transform().localRotation;
    EXPECT_EQ(tilt, std::round(tilt));
    EXPECT_GE(tilt, -10);
    EXPECT_LE(tilt, 9);
    tilts.insert(tilt);
  }
  EXPECT_GT(tilts.size(), 5u);  // a stream, not a column of identical bubbles
}

TEST_F(AirEffectTest, DriftsTwoUnitsASecondAlongItsOwnRightAxis) {
  Object& bubble = Bubble({1, 2});
  Seconds(1.5);
  const float tilt = bubble.transform().localRotation;
  const Vec2 expected = Vec2{1, 2} + engine::Rotate({3, 0}, tilt);
  EXPECT_NEAR(bubble.transform().position().x, expected.x, 1e-3);
  EXPECT_NEAR(bubble.transform().position().y, expected.y, 1e-3);
}

struct PushCase {
  const char* name;
  const char* tag;
  int bubbles;  // all at the same spot, so the ball enters them in one step
  float sidewaysSpeed;
};

class Push : public AirEffectTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, TheBallGetsOneStepOfTwentyNewtonsPerBubbleEntered) {
  const PushCase c = GetParam();
  for (int i = 0; i < c.bubbles; ++i) Bubble({0, 0});
  // Weightless and moving straight down, so any sideways speed is the push.
  Object& ball = Faller(world(), c.tag, {0, 1}, {0, -3}, 0);
  Seconds(1);
  // 20 N on 1 kg for one 1/60 s step.
  EXPECT_NEAR(ball.GetComponent<engine::Rigidbody2D>()->velocity().x, c.sidewaysSpeed, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(AirEffect, Push,
                         ::testing::Values(PushCase{"OneBubble", "SoccerBall", 1, 20.0f / 60},
                                           PushCase{"TwoBubbles", "SoccerBall", 2, 40.0f / 60},
                                           PushCase{"NotTheBall", "Untagged", 1, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AirEffectTest, EveryEntryPushesAgain) {
  Bubble({0, 0});
  Object& ball = Faller(world(), "SoccerBall", {0, 1}, {0, -3}, 0);
  Seconds(1);
  auto* body = ball.GetComponent<engine::Rigidbody2D>();
  // Back through the same bubble (it has drifted a little; the ball aims at where it is now).
  const engine::Vec3 bubbleAt = world().Find("AirBubble")->transform().position();
  ball.transform().SetPosition({bubbleAt.x, bubbleAt.y + 1, 0});
  body->SetVelocity({body->velocity().x, -3});  // keeping the first push
  Seconds(1);
  EXPECT_NEAR(body->velocity().x, 40.0f / 60, 1e-4);
}

}  // namespace
