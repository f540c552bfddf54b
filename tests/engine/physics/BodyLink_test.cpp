// Platforms that code moves: a kinematic body (or a bare collider) that code slides, lifts or
// turns sweeps through the space between its poses, so what rests on it is carried and what is
// in its way is pushed, never jumped over; a placement far away is still a jump.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "tests/engine/physics/PhysicsTest.h"

using engine::BodyType;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

enum class Kind { KinematicBody, BareCollider };

struct CarryCase {
  std::string name;
  Kind kind;
  Vec2 velocity;     // of the platform, m/s, given by moving its object every frame
  double frame;      // real seconds per frame (1/30 runs two steps each)
  bool crate;        // a box that cannot turn rides; else a ball
  Vec2 riderTravel;  // how far the rider is expected to have gone after 2 s
  float tolerance;
};
void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class Carry : public kstest::PhysicsTest, public ::testing::WithParamInterface<CarryCase> {
 protected:
  // A 4 m board, 0.2 m thick, its top at y = 0.
  Object& Platform(Kind kind) {
    Object& o = world().CreateObject("Platform");
    o.transform().localPosition = {0, -0.1f, 0};
    if (kind == Kind::KinematicBody)
      o.AddComponent<engine::Rigidbody2D>()->bodyType = BodyType::Kinematic;
    o.AddComponent<engine::BoxCollider2D>()->size = {4, 0.2f};
    return o;
  }
  Object& Rider(bool crate) {
    if (!crate) return Ball({0, 0.25f});
    Object& o = world().CreateObject("Crate");
    o.transform().localPosition = {0, 0.25f, 0};
    o.AddComponent<engine::Rigidbody2D>()->fixedRotation = true;
    o.AddComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
    return o;
  }
};

TEST_P(Carry, WhatRestsOnAMovingPlatformGoesWithIt) {
  const CarryCase c = GetParam();
  Object& platform = Platform(c.kind);
  Object& rider = Rider(c.crate);
  Frames(30);  // settle
  const Vec2 riderStart = Pos(rider);
  const Vec3 platformStart = platform.transform().position();
  const int frames = static_cast<int>(std::lround(2.0 / c.frame));
  for (int i = 1; i <= frames; ++i) {
    Vec2 shift = c.velocity * static_cast<float>(i * c.frame);
    platform.transform().SetPosition(platformStart + Vec3(shift.x, shift.y, 0));
    Frames(1, c.frame);
  }
  const Vec2 travel = Pos(rider) - riderStart;
  EXPECT_NEAR(travel.x, c.riderTravel.x, c.tolerance);
  EXPECT_NEAR(travel.y, c.riderTravel.y, c.tolerance);
  EXPECT_GT(Pos(rider).y, Pos(platform).y) << "still above the board, not through it";
}

// A crate rides along: it slips only while friction brings it up to speed. A ball rolls, so a
// sliding board hands it a third of its speed (the rest goes into the spin), but it still
// moves; a board jumping from pose to pose would slide out from under either without a pull.
INSTANTIATE_TEST_SUITE_P(
    BodyLink, Carry,
    ::testing::Values(
        CarryCase{
            "CrateRidesASlidingBoard", Kind::KinematicBody, {1, 0}, 1.0 / 60, true, {2, 0}, 0.2f},
        CarryCase{"CrateRidesASlidingBareCollider",
                  Kind::BareCollider,
                  {1, 0},
                  1.0 / 60,
                  true,
                  {2, 0},
                  0.2f},
        CarryCase{"CrateRidesAtTwoStepsAFrame",
                  Kind::KinematicBody,
                  {1, 0},
                  1.0 / 30,
                  true,
                  {2, 0},
                  0.2f},
        CarryCase{"BallRollsAlongASlidingBoard",
                  Kind::KinematicBody,
                  {1.5f, 0},
                  1.0 / 60,
                  false,
                  {1, 0},
                  0.15f},
        CarryCase{"BallIsLifted", Kind::KinematicBody, {0, 3}, 1.0 / 60, false, {0, 6}, 0.05f},
        CarryCase{"BallIsLiftedByABareCollider",
                  Kind::BareCollider,
                  {0, 3},
                  1.0 / 60,
                  false,
                  {0, 6},
                  0.05f},
        // 30 m/s moves the 0.2 m board 0.5 m a step: a jump would land it above the ball.
        CarryCase{
            "FastLiftDoesNotTunnel", Kind::KinematicBody, {0, 30}, 1.0 / 60, false, {0, 60}, 0.6f}),
    [](const auto& info) { return info.param.name; });

class BodyLinkTest : public kstest::PhysicsTest {};

TEST_F(BodyLinkTest, ATurningArmBatsTheBallAway) {
  physics().SetGravity({0, 0});
  Object& arm = world().CreateObject("Arm");
  arm.AddComponent<engine::Rigidbody2D>()->bodyType = BodyType::Kinematic;
  arm.AddComponent<engine::BoxCollider2D>()->size = {4, 0.2f};
  Object& ball = Ball({1.5f, 0.6f});
  Frames(1);
  for (int i = 1; i <= 60; ++i) {
    arm.transform().SetRotation(120.0f * static_cast<float>(i) / 60);
    Frames(1);
  }
  // The arm's face moves at about 2.1 rad/s x 1.6 m where it meets the ball; a jump from
  // pose to pose would only shove the ball out of the overlap and leave it nearly still.
  EXPECT_GT(Body(ball).velocity().Length(), 2.5f);
  EXPECT_GT(Pos(ball).Length(), 2.5f) << "thrown clear of the arm's reach";
  EXPECT_NEAR(Body(arm).rotation(), 120, 1e-3);
}

TEST_F(BodyLinkTest, VelocityCodeGaveIsKeptAndAFarPlacementJumps) {
  Ground(0);
  Object& ball = Ball({5, 0.25f});
  Object& lift = world().CreateObject("Lift");
  lift.transform().localPosition = {-5, 3, 0};
  auto* rb = lift.AddComponent<engine::Rigidbody2D>();
  rb->bodyType = BodyType::Kinematic;
  lift.AddComponent<engine::BoxCollider2D>()->size = {1, 0.2f};
  Frames(30);
  rb->SetVelocity({1, 0});
  for (int i = 0; i < 60; ++i) {
    lift.transform().SetPosition(lift.transform().position() + Vec3(0, 0.01f, 0));
    Frames(1);
  }
  EXPECT_EQ(rb->velocity(), Vec2(1, 0)) << "between frames the body reads what code set";
  EXPECT_NEAR(Pos(lift).x, -4, 1e-3);
  EXPECT_NEAR(Pos(lift).y, 3.6f, 1e-3);

  // Through the resting ball's place in one go: a placement, not a sweep.
  rb->SetVelocity({0, 0});
  Frames(1);
  lift.transform().SetPosition({15, 0.25f, 0});
  Frames(1);
  EXPECT_NEAR(Pos(lift).x, 15, 1e-4);
  EXPECT_NEAR(Pos(ball).x, 5, 1e-4) << "nothing swept the ball";
  EXPECT_LT(Body(ball).velocity().Length(), 1e-3f);
}

}  // namespace
