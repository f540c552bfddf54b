// The turning wheel and the upright seats on it.
#include "game/gadgets/DownLookAt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gadgets/RotateWith360.h"
#include "tests/game/gadgets/MoverRig.h"

namespace {

using engine::Object;
using engine::Vec2;

class WheelTest : public kstest::MoverRig {
 protected:
  // A wheel at the origin with a seat 3 units out on its right, both kinematic platforms; the
  // seat is a cup, 1 unit across inside, so a ball it carries cannot roll off its floor.
  Object& Wheel() {
    Object& wheel = world().CreateObject("Wheel");
    wheel.AddComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
    wheel.AddComponent<game::RotateWith360>();
    return wheel;
  }
  Object& Seat(Object& wheel) {
    Object& seat = world().CreateObject("Seat", &wheel);
    seat.transform().localPosition = {3, 0, 0};
    seat.AddComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
    seat.AddComponent<engine::PolygonCollider2D>()->points = {
        {-0.6f, 0.4f}, {-0.6f, -0.1f}, {0.6f, -0.1f}, {0.6f, 0.4f},
        {0.5f, 0.4f},  {0.5f, 0.1f},   {-0.5f, 0.1f}, {-0.5f, 0.4f}};
    seat.AddComponent<game::DownLookAt>();
    return seat;
  }
};

TEST_F(WheelTest, TurnsTwentyDegreesASecondAndAFullTurnIn18s) {
  Object& wheel = Wheel();
  Frames(1);
  const float start = wheel.transform().localRotation;
  Seconds(4.5);
  EXPECT_NEAR(wheel.transform().localRotation - start, 90, 1e-3);
  Seconds(13.5);
  EXPECT_NEAR(wheel.transform().localRotation - start, 360, 5e-3);
}

// The seat goes round with the wheel but ends every frame upright, and a ball resting on it
// rides round too: the seat is a platform that the physics sweeps, not one that jumps.
TEST_F(WheelTest, ASeatStaysUprightAndCarriesTheBallRound) {
  Object& wheel = Wheel();
  Object& seat = Seat(wheel);
  Object& ball = world().CreateObject("Ball");
  ball.transform().localPosition = {3, 0.35f, 0};
  ball.AddComponent<engine::Rigidbody2D>();
  ball.AddComponent<engine::CircleCollider2D>()->radius = 0.25f;
  for (int i = 0; i < 270; ++i) {  // a quarter turn
    Frames(1);
    ASSERT_FLOAT_EQ(seat.transform().rotation(), 0) << "frame " << i;
  }
  const Vec2 at = seat.transform().position().xy();
  EXPECT_NEAR(at.x, 0, 0.05f) << "a quarter turn round: the seat is at the top";
  EXPECT_NEAR(at.y, 3, 0.05f);
  const Vec2 ballAt = ball.transform().position().xy();
  EXPECT_NEAR(ballAt.y - at.y, 0.35f, 0.05f) << "still sitting in the seat";
  EXPECT_NEAR(ballAt.x, at.x, 0.3f);
}

TEST_F(WheelTest, ASeatUnderAParentThatOthersTurnStaysUprightToo) {
  Object& arm = world().CreateObject("Arm");
  Object& seat = world().CreateObject("Seat", &arm);
  seat.transform().localPosition = {2, 0, 0};
  seat.AddComponent<game::DownLookAt>();
  for (float turn : {30.0f, -75.0f, 181.0f}) {
    arm.transform().localRotation = turn;
    Frames(1);
    EXPECT_FLOAT_EQ(seat.transform().rotation(), 0) << turn;
  }
}

}  // namespace
