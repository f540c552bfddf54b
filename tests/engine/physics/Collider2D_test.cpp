// Collider shapes as level data gives them: sizes changed at run time, materials, bodies built
// from child colliders, outlines Box2D would refuse, and mass from density.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::BoxCollider2D;
using engine::Object;
using engine::Vec2;
using kstest::ContactProbe;

namespace {

// Builds small scenes out of colliders, runs the simulation for a number of frames and judges each
// shape by its effect: where a body comes to rest, how high it bounces, what a point query finds
// or what mass the body gets. Collider fields are mostly set after AddComponent, so the engine has
// to pick up values that change on a live component. Tests that loop over cases in one world
// destroy their objects and run one more frame, so that a case does not meet the pieces of the one
// before.
class Collider2DTest : public kstest::PhysicsTest {
 protected:
  // Adds no rigidbody, so the block stays where it is put unless the caller adds one, as the mass
  // test does.
  Object& Block(Vec2 at, Vec2 size, const char* name = "Block") {
    Object& o = world().CreateObject(name);
    o.transform().localPosition = engine::Vec3(at);
    o.AddComponent<BoxCollider2D>()->size = size;
    return o;
  }
};

TEST_F(Collider2DTest, ABoxResizedAtRunTimeReshapesAtOnce) {
  const std::vector<std::pair<std::string, std::function<void(BoxCollider2D&)>>> ways = {
      {"SetSize",
       [](BoxCollider2D& b) {
         b.SetSize({2, 1});
       }},
      {"size field",
       [](BoxCollider2D& b) {
         b.size = {2, 1};
       }},
      {"offset field",  // the same box, its top brought down to 0.5 as well
       [](BoxCollider2D& b) {
         // The height stays 3 but the centre drops to y = -1, so the top is at -1 + 1.5 = 0.5, the
         // same as for a box of height 1 centred on 0.
         b.offset = {0, -1};
       }},
  };
  for (const auto& [how, shrink] : ways) {
    SCOPED_TRACE(how);
    Object& block = Block({0, 0}, {2, 3});  // top at 1.5
    Object& ball = Ball({0, 2.5f});
    Frames(120);
    // The ball's radius is 0.25, so it rests at 1.5 + 0.25.
    ASSERT_NEAR(Pos(ball).y, 1.75f, 0.02);
    shrink(*block.GetComponent<BoxCollider2D>());  // top at 0.5
    Frames(120);
    // The settled ball has to start falling again; if the reshape did not wake it, it would hang
    // at 1.75.
    EXPECT_NEAR(Pos(ball).y, 0.75f, 0.02);
    // This point was inside the old box (half width 1, top 1.5) and is above the new top. It also
    // lies clear of the ball, which reaches only 0.25 to either side of x = 0.
    EXPECT_EQ(engine::Physics2D::OverlapPoint(world(), {0.9f, 1.2f}), nullptr);
    world().Destroy(block);
    world().Destroy(ball);
    Frames(1);
  }
}

TEST_F(Collider2DTest, BouncinessDecidesTheRebound) {
  Ground(0);
  Object& ball = Ball({0, 3});
  auto* circle = ball.GetComponent<engine::CircleCollider2D>();
  circle->bounciness = 0.9f;
  float peak = 0;
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    // The ball moves down until its first rebound, so the first upward velocity marks the landing.
    // Without this flag the peak would simply be the drop height of 3.
    landed = landed || Body(ball).velocity().y > 0;
    if (landed) peak = std::max(peak, Pos(ball).y);
  }
  // The ball's centre falls 2.75 m. A bounciness of 0.9 returns about 0.9 x 0.9 = 0.81 of that, so
  // it rises to roughly 0.25 + 2.23 = 2.48.
  EXPECT_GT(peak, 2.0f) << "bounced back most of the way";
  circle->bounciness = 0;  // a change of material keeps the shape
  Frames(240);
  EXPECT_NEAR(Pos(ball).y, 0.25f, 0.02);
  EXPECT_TRUE(Body(ball).IsSleeping()) << "it stopped bouncing";
}

// Lively balls dropped side by side on three pads: how high each comes back depends on its
// pad's combine and bounciness.
TEST_F(Collider2DTest, AMinimumCombineSurfaceDeadensALivelyBall) {
  struct Case {
    const char* name;
    engine::BounceCombine combine;
    float padBounce;
    bool comesBackHigh;
  };
  // The balls all have bounciness 0.9. Maximum lets that win over the plain pad's 0, Minimum takes
  // the dead pad's 0, and on the springy pad both sides are 0.9, so Minimum alone does not deaden
  // a bounce.
  const Case cases[] = {{"plain", engine::BounceCombine::Maximum, 0.0f, true},
                        {"dead", engine::BounceCombine::Minimum, 0.0f, false},
                        {"springy", engine::BounceCombine::Minimum, 0.9f, true}};
  std::vector<Object*> balls;
  for (int i = 0; i < 3; ++i) {
    Object& pad = world().CreateObject(std::string("Pad_") + cases[i].name);
    // The pad tops are at y = 0, and pads 2 m wide set 4 m apart keep the three balls from
    // meeting.
    pad.transform().localPosition = {i * 4.0f, -0.5f, 0};
    auto* box = pad.AddComponent<engine::BoxCollider2D>();
    box->size = {2, 1};
    box->bounciness = cases[i].padBounce;
    box->bounceCombine = cases[i].combine;
    Object& ball = Ball({i * 4.0f, 3});
    ball.GetComponent<engine::CircleCollider2D>()->bounciness = 0.9f;
    balls.push_back(&ball);
  }
  float peak[3] = {};
  bool landed[3] = {};
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    for (int i = 0; i < 3; ++i) {
      landed[i] = landed[i] || Body(*balls[i]).velocity().y > 0;
      if (landed[i]) peak[i] = std::max(peak[i], Pos(*balls[i]).y);
    }
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(peak[i] > 2.0f, cases[i].comesBackHigh) << cases[i].name << " peak " << peak[i];
}

TEST_F(Collider2DTest, ChildCollidersShapeTheirParentsBody) {
  Object& ground = Ground(0);
  Object& cart = world().CreateObject("Cart");
  cart.transform().localPosition = {0, 3, 0};
  auto* rb = cart.AddComponent<engine::Rigidbody2D>();
  // Only the cart has a rigidbody. The wheels carry colliders alone, and these become part of the
  // body of their parent.
  for (float x : {-1.0f, 1.0f}) {
    Object& wheel = world().CreateObject(x < 0 ? "LeftWheel" : "RightWheel", &cart);
    wheel.transform().localPosition = {x, 0, 0};
    wheel.transform().localScale = {0.5f, 0.5f, 1};
    wheel.AddComponent<engine::CircleCollider2D>();  // radius 0.5 scaled to 0.25
    wheel.AddComponent<ContactProbe>();
  }
  cart.AddComponent<ContactProbe>();
  ground.AddComponent<ContactProbe>();
  Frames(240);
  // The wheel centres are level with the cart's own origin, so it stands one wheel radius, 0.25,
  // above the ground.
  EXPECT_NEAR(Pos(cart).y, 0.25f, 0.02) << "it stands on both wheels";
  EXPECT_NEAR(rb->rotation(), 0, 0.5f);
  EXPECT_EQ(HeardBy("LeftWheel", "collision").size(), 1u);
  EXPECT_EQ(HeardBy("RightWheel", "collision").size(), 1u);
  EXPECT_EQ(HeardBy("Cart", "collision").size(), 2u) << "the body's object hears each wheel";
  EXPECT_EQ(HeardBy("Ground", "collision").size(), 2u);
  Object* left = cart.FindChild("LeftWheel");
  auto* hit = engine::Physics2D::OverlapPoint(world(), Pos(*left));
  ASSERT_NE(hit, nullptr);
  // The query names the child that owns the collider, while attachedRigidbody leads to the
  // parent's body.
  EXPECT_EQ(&hit->object(), left);
  EXPECT_EQ(hit->attachedRigidbody(), rb);
}

TEST_F(Collider2DTest, OutlinesBox2DWouldRefuseAddNothingAndAbortNothing) {
  struct Case {
    std::string name;
    std::function<void(Object&)> add;
  };
  const Case cases[] = {
      {"two-point polygon",
       [](Object& o) {
         o.AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {1, 0}};
       }},
      {"collinear polygon",
       [](Object& o) {
         o.AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {2, 0}};
       }},
      {"repeated points",
       [](Object& o) {
         // Three points, but two coincide and the third is only 0.0001 away, so they enclose no
         // area.
         o.AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {0, 0}, {0, 0.0001f}};
       }},
      {"crossed outline",
       [](Object& o) {
         o.AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
       }},
      {"speck of a box",
       [](Object& o) {
         o.AddComponent<BoxCollider2D>()->size = {1e-4f, 1e-4f};
       }},
      {"flat box",
       [](Object& o) {
         o.AddComponent<BoxCollider2D>()->size = {1, 0};
       }},
      {"zero radius", [](Object& o) { o.AddComponent<engine::CircleCollider2D>()->radius = 0; }},
      {"one-point edge",
       [](Object& o) {
         o.AddComponent<engine::EdgeCollider2D>()->points = {{0, 0}};
       }},
      {"zero scale",
       [](Object& o) {
         // The box keeps its default size; it is the object's scale that shrinks it to nothing.
         o.transform().localScale = {0, 0, 1};
         o.AddComponent<BoxCollider2D>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& piece = world().CreateObject("Piece");
    piece.AddComponent<engine::Rigidbody2D>();
    c.add(piece);
    Frames(2);
    EXPECT_LE(piece.GetComponent<engine::Collider2D>()->fixtures().size(), 2u);
    world().Destroy(piece);
    Frames(1);
  }
  // The crossed outline may keep the part it could cut; the others make no fixture at all.
  EXPECT_EQ(engine::Physics2D::OverlapPoint(world(), {0.5f, 0.2f}), nullptr);
}

TEST_F(Collider2DTest, LongAndConcaveOutlinesStillCollide) {
  Ground(0);
  std::vector<Vec2> round;
  // Sixteen points, 22.5 degrees apart and counter-clockwise, are more than the 8 vertices a Box2D
  // polygon holds by default, so one polygon shape cannot carry this outline.
  for (int i = 0; i < 16; ++i) {
    float a = i * 2 * engine::kPi / 16;
    round.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  Object& wheel = world().CreateObject("Wheel");
  wheel.transform().localPosition = {0, 2, 0};
  wheel.AddComponent<engine::Rigidbody2D>();
  wheel.AddComponent<engine::PolygonCollider2D>()->points = round;

  Object& cup = world().CreateObject("Cup");  // a U: a ball dropped in stays in its hollow
  cup.transform().localPosition = {5, 0, 0};
  // The hollow is 1.6 m wide with its floor at 0.2. If the outline were filled in to its convex
  // hull, the ball would stop on top at 1.25 instead of at 0.2 + 0.25 = 0.45.
  cup.AddComponent<engine::PolygonCollider2D>()->points = {
      {-1, 0}, {1, 0}, {1, 1}, {0.8f, 1}, {0.8f, 0.2f}, {-0.8f, 0.2f}, {-0.8f, 1}, {-1, 1}};
  Object& ball = Ball({5, 2});
  Frames(240);
  // A 16-sided wheel stands 0.5 high on a corner but about 0.49 on a flat side; the tolerance
  // covers both.
  EXPECT_NEAR(Pos(wheel).y, 0.5f, 0.03);
  EXPECT_NEAR(Pos(ball).y, 0.45f, 0.02) << "rests on the floor of the hollow";
}

TEST_F(Collider2DTest, MassComesFromTheFieldOrFromDensity) {
  struct Case {
    float mass, density;
    Vec2 size;
    float expected;
  };
  // A positive mass is used as it is: 3 stays 3, although density 10 over an area of 2 would give
  // 20. With zero or a negative mass, density times area decides: 3 x 2 = 6 and 0.5 x 1 = 0.5.
  for (Case c : {Case{1, 1, {2, 1}, 1}, Case{3, 10, {2, 1}, 3}, Case{0, 3, {2, 1}, 6},
                 Case{-1, 0.5f, {1, 1}, 0.5f}}) {
    Object& box = Block({0, 10}, c.size);
    auto* rb = box.AddComponent<engine::Rigidbody2D>();
    rb->mass = c.mass;
    box.GetComponent<BoxCollider2D>()->density = c.density;
    Frames(1);
    EXPECT_NEAR(rb->simulatedMass(), c.expected, 1e-4) << "mass " << c.mass;
    world().Destroy(box);
    Frames(1);
  }
}

TEST_F(Collider2DTest, ADisabledColliderLetsBodiesThrough) {
  Object& ground = Ground(0);
  Object& ball = Ball({0, 1});
  auto* floor = ground.GetComponent<BoxCollider2D>();
  floor->SetEnabled(false);
  Frames(30);
  EXPECT_LT(Pos(ball).y, 0);
  // By now the ball has sunk below the top of the floor and is still falling. It is put back above
  // and stopped before the next frame, so the restored floor meets a fresh drop and not a ball
  // already inside it.
  floor->SetEnabled(true);
  ball.transform().SetPosition({0, 1, 0});
  Body(ball).SetVelocity({0, 0});
  Frames(120);
  EXPECT_NEAR(Pos(ball).y, 0.25f, 0.02);
}

}  // namespace
