// Bodies under gravity, forces and impulses, the kinematic switch, and how a body follows its
// object's activation and the moves that code makes.
#include <box2d/b2_fixture.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::BodyType;
using engine::ForceMode2D;
using engine::Object;
using engine::Rigidbody2D;
using engine::Vec2;

namespace {

// Runs a real physics world frame by frame and compares how bodies move with figures worked out by
// hand. A test typically changes a field, a component or the object tree, runs Frames so that the
// simulation takes the change in, and then reads the object, its body or a point query. Free fall
// is checked against FallAfter, which follows Box2D's stepping instead of the textbook formula.
// Resting shapes and pushes are tables run through parameterised fixtures, while later tests
// change the tree or the set of bodies in the middle of a run.
class Rigidbody2DTest : public kstest::PhysicsTest {};

TEST_F(Rigidbody2DTest, FallsUnderGravityStepByStep) {
  Object& ball = Ball({0, 5});
  Frames(30);
  // Thirty steps give 9.81 / 3600 * 30 * 31 / 2 = 1.267 m, so the ball is near y = 3.733. The
  // continuous formula gives 1.226 m, which is far outside the tolerance.
  EXPECT_NEAR(Pos(ball).y, 5 - FallAfter(30, kGravity), 1e-4);
  EXPECT_NEAR(Body(ball).velocity().y, -kGravity * kStep * 30, 1e-4);
  EXPECT_EQ(Pos(ball).x, 0);
}

struct RestCase {
  std::string name;
  std::function<void(Object&)> shape;  // gives the body dropped from (0, 2) its collider
  float restHeight;                    // of the object's origin
};
// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestingOnGround : public kstest::PhysicsTest,
                        public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingOnGround, ComesToRestOnTheSurfaceAndSleeps) {
  Ground(0);
  Object& body = world().CreateObject(GetParam().name);
  body.transform().localPosition = {0, 2, 0};
  body.AddComponent<Rigidbody2D>();
  // The shape function runs after the position and the body are set, so a case can still move the
  // object, as OnAnEdgeLine does.
  GetParam().shape(body);
  // Four seconds cover the fall of well under one second and the still time Box2D wants before it
  // puts a body to sleep.
  Frames(240);
  // Box2D lets resting shapes overlap or stand apart slightly, hence the wide tolerance.
  EXPECT_NEAR(Pos(body).y, GetParam().restHeight, 0.02);
  EXPECT_NEAR(Body(body).velocity().Length(), 0, 0.01);
  EXPECT_TRUE(Body(body).IsSleeping());
}

const RestCase kRestCases[] = {
    {"Circle", [](Object& o) { o.AddComponent<engine::CircleCollider2D>()->radius = 0.25f; },
     0.25f},
    {"Box",
     [](Object& o) {
       // Half of the height 0.5 is the rest height 0.25; the width plays no part.
       o.AddComponent<engine::BoxCollider2D>()->size = {1, 0.5f};
     },
     0.25f},
    {"ScaledCircle",
     [](Object& o) {
       o.transform().localScale = {2, 2, 1};
       o.AddComponent<engine::CircleCollider2D>();  // radius 0.5, doubled by the scale
     },
     1.0f},
    {"OffsetBox",  // the shape sits above the origin
     [](Object& o) {
       // The box is one unit high and its centre is 0.5 above the origin, so its bottom edge is
       // level with the origin, which comes to rest at 0.
       o.AddComponent<engine::BoxCollider2D>()->offset = {0, 0.5f};
     },
     0.0f},
    {"ClockwiseSquare",
     [](Object& o) {
       // These corners go up the left side first, which is clockwise, while Box2D's polygons run
       // counterclockwise. The case shows that either order gives a solid shape.
       o.AddComponent<engine::PolygonCollider2D>()->points = {
           {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
     },
     0.5f},
    {"OnAnEdgeLine",
     [](Object& o) {
       // The line lies at y = 1, so a ball of radius 0.25 rests at 1.25. It is dropped from y = 3
       // onto x = 0, exactly where the two edge segments meet.
       Object& line = o.world().CreateObject("Line");
       line.transform().localPosition = {0, 1, 0};
       line.AddComponent<engine::EdgeCollider2D>()->points = {{-5, 0}, {0, 0}, {5, 0}};
       o.transform().localPosition = {0, 3, 0};
       o.AddComponent<engine::CircleCollider2D>()->radius = 0.25f;
     },
     1.25f},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// case names must not contain spaces.
INSTANTIATE_TEST_SUITE_P(Rigidbody2D, RestingOnGround, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return info.param.name; });

struct PushCase {
  std::string name;
  ForceMode2D mode;
  float mass, radius, density;
  double frameTime;  // 1/30 s frames run two steps: a force still acts for one only
  float push;
  float expectedDv;
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class Pushing : public kstest::PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushing, ChangesVelocityByPushOverMassOnce) {
  const PushCase& c = GetParam();
  physics().SetGravity({0, 0});
  Object& ball = Ball({0, 0}, c.radius);
  Rigidbody2D& rb = Body(ball);
  rb.mass = c.mass;
  ball.GetComponent<engine::CircleCollider2D>()->density = c.density;
  // One frame lets the new mass and density reach the body before the push. The check after it
  // stops the test on a wrong mass, since the expected velocity is the push divided by that mass.
  Frames(1);
  ASSERT_FLOAT_EQ(rb.simulatedMass(), c.mass) << "the mass field wins over collider density";
  rb.AddForce({c.push, 0}, c.mode);
  Frames(1, c.frameTime);
  EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-5);
  Frames(10, c.frameTime);
  EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-5) << "no acceleration after the push";
}

// A force adds push / mass / 60: 12 / 2 / 60 = 0.1. In the long frame 3 / 0.5 / 60 is also 0.1,
// where acting for both steps would give 0.2. An impulse adds push / mass whatever the frame time:
// 3 / 2 = 1.5. The ball of radius 2 and density 5 would weigh about 63 by its shape, so it shows
// that only the mass field counts.
const PushCase kPushCases[] = {
    {"ForceActsForOneStep", ForceMode2D::Force, 2, 0.25f, 1, 1.0 / 60, 12, 12.0f / 2 / 60},
    {"ForceIgnoresColliderSize", ForceMode2D::Force, 2, 2.0f, 5, 1.0 / 60, 12, 12.0f / 2 / 60},
    {"ForceInALongFrame", ForceMode2D::Force, 0.5f, 0.25f, 1, 1.0 / 30, 3, 3.0f / 0.5f / 60},
    {"Impulse", ForceMode2D::Impulse, 2, 0.25f, 1, 1.0 / 60, 3, 1.5f},
    {"ImpulseOnAHeavyBall", ForceMode2D::Impulse, 10, 1.0f, 1, 1.0 / 30, 3, 0.3f},
};

INSTANTIATE_TEST_SUITE_P(Rigidbody2D, Pushing, ::testing::ValuesIn(kPushCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Rigidbody2DTest, ImpulseChangesVelocityBeforeAnyStep) {
  Object& ball = Ball({0, 0});
  // Ball has mass 1, so an impulse of 4 gives a velocity of 4. No frame runs in between: the body
  // has to be there as soon as the impulse is applied.
  Body(ball).AddImpulse({0, 4});
  EXPECT_FLOAT_EQ(Body(ball).velocity().y, 4);
}

TEST_F(Rigidbody2DTest, GravityScaleAndWorldGravityScaleTheFall) {
  struct Case {
    Vec2 worldGravity;
    float gravityScale;
  };
  const Case cases[] = {{{0, -9.81f}, 1}, {{0, -9.81f}, 0.5f}, {{0, -9.81f}, 0}, {{0, -4.9f}, 2}};
  std::vector<Object*> balls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Balls 2 m apart with a radius of 0.25 never touch, so they can share one world.
    balls.push_back(&Ball({static_cast<float>(i) * 2, 10}));
    Body(*balls.back()).gravityScale = cases[i].gravityScale;
  }
  // One world, one gravity: run the cases in turn from a fresh start each.
  for (size_t i = 0; i < std::size(cases); ++i) {
    physics().SetGravity(cases[i].worldGravity);
    Object& ball = *balls[i];
    ball.transform().localPosition = {static_cast<float>(i) * 2, 10, 0};
    // This ball has been falling during the earlier cases, so both its place and its speed are
    // reset; FallAfter holds only for a start from rest.
    Body(ball).SetVelocity({0, 0});
    Frames(30);
    // Gravity points down and FallAfter wants a positive value, so the sign is turned. A scale of
    // 0.5 gives 4.905 and a fall of about 0.634 m.
    float g = -cases[i].worldGravity.y * cases[i].gravityScale;
    EXPECT_NEAR(10 - Pos(ball).y, FallAfter(30, g), 1e-4) << "case " << i;
  }
}

TEST_F(Rigidbody2DTest, KinematicBodyStopsAndMovesOnlyByItsVelocity) {
  const std::vector<std::pair<std::string, std::function<void(Rigidbody2D&)>>> switches = {
      {"SetKinematic", [](Rigidbody2D& rb) { rb.SetKinematic(true); }},
      {"isKinematic field", [](Rigidbody2D& rb) { rb.isKinematic = true; }},
      {"bodyType field", [](Rigidbody2D& rb) { rb.bodyType = BodyType::Kinematic; }},
  };
  for (const auto& [how, makeKinematic] : switches) {
    SCOPED_TRACE(how);
    Object& ball = Ball({0, 10});
    Rigidbody2D& rb = Body(ball);
    Frames(20);
    makeKinematic(rb);
    // The switch may be a plain field write, so a frame passes before the resting place is
    // recorded; from then on the position must match exactly.
    Frames(1);
    Vec2 stopped = Pos(ball);
    Frames(30);
    EXPECT_EQ(Pos(ball), stopped) << "no fall, no drift";
    // Whichever of the two fields was written, both must agree afterwards.
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_EQ(rb.bodyType, BodyType::Kinematic);

    rb.SetVelocity({2, 0});
    Frames(30);
    // 2 m/s for 30 frames of 1/60 s is 1 m.
    EXPECT_NEAR(Pos(ball).x - stopped.x, 1.0f, 1e-4);
    EXPECT_NEAR(Pos(ball).y, stopped.y, 1e-5) << "gravity leaves it alone";
    // On a dynamic ball of mass 1 this would add 100 / 60, about 1.67 m/s, in the next step.
    rb.AddForce({0, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(rb.velocity().y, 0) << "forces leave it alone";

    rb.SetKinematic(false);
    // The sideways velocity is cleared so that the fall starts from rest, as FallAfter assumes.
    rb.SetVelocity({0, 0});
    Frames(10);
    EXPECT_NEAR(stopped.y - Pos(ball).y, FallAfter(10, kGravity), 1e-4) << "dynamic again";
    world().Destroy(ball);
    Frames(1);
  }
}

TEST_F(Rigidbody2DTest, InactiveObjectLeavesTheSimulationUntilActivated) {
  Ground(0);
  Object& ball = Ball({0, 5});
  Frames(10);
  // After 10 frames the ball moves down at 1.635 m/s and is still well above the ground, so losing
  // its velocity while inactive would show.
  Vec2 velocity = Body(ball).velocity();
  Vec2 where = Pos(ball);
  ball.SetActive(false);
  Frames(60);
  EXPECT_EQ(Pos(ball), where);
  ball.SetActive(true);
  // No frame runs after SetActive, so the velocity must be back at once.
  EXPECT_EQ(Body(ball).velocity(), velocity) << "it comes back as it left";
  Frames(240);
  EXPECT_NEAR(Pos(ball).y, 0.25f, 0.02) << "and lands where it would have";
}

TEST_F(Rigidbody2DTest, InactiveGroundLetsBodiesThroughUntilActivated) {
  Object& ground = Ground(0);
  ground.SetActive(false);
  Object& first = Ball({0, 2}, 0.25f, "First");
  // In 90 steps the ball falls about 11 m from y = 2, so the limit of -1 leaves plenty of room.
  Frames(90);
  EXPECT_LT(Pos(first).y, -1) << "fell through the missing ground";
  world().Destroy(first);
  ground.SetActive(true);
  Object& second = Ball({0, 2}, 0.25f, "Second");
  Frames(180);
  EXPECT_NEAR(Pos(second).y, 0.25f, 0.02);
}

TEST_F(Rigidbody2DTest, CodeMovingAnObjectCarriesItsBody) {
  Object& ground = Ground(0);
  Object& ball = Ball({0, 1});
  Object& crate = world().CreateObject("Crate");
  crate.transform().localPosition = {10, 0.5f, 0};
  crate.AddComponent<Rigidbody2D>()->bodyType = BodyType::Kinematic;
  crate.AddComponent<engine::BoxCollider2D>();
  Frames(120);
  ASSERT_NEAR(Pos(ball).y, 0.25f, 0.02);

  ball.transform().SetPosition({3, 4, 0});
  crate.transform().SetRotation(30);
  Frames(1);
  EXPECT_NEAR(Pos(ball).x, 3, 1e-5) << "the body went where the object was put";
  // One step from rest falls 0.0027 m, which the tolerance of 0.001 can tell from no fall. The
  // ball had come to rest, so being moved must also set it falling again.
  EXPECT_NEAR(Pos(ball).y, 4 - FallAfter(1, kGravity), 1e-3);
  EXPECT_NEAR(Body(crate).rotation(), 30, 1e-3);

  ground.transform().SetPosition({0, -10, 0});  // static colliders follow their objects too
  // From y = 4 the ball gets to about -7.4, past the old surface at 0 and still above the new one
  // at -9.5.
  Frames(90);
  EXPECT_LT(Pos(ball).y, -5);
}

TEST_F(Rigidbody2DTest, CodeMovingAParentCarriesTheBodiesBelowIt) {
  physics().SetGravity({0, 0});
  Object& platform = world().CreateObject("Platform");
  Object& ball = Ball({0, 0});
  ball.transform().SetParent(&platform);
  Frames(1);
  // Only the parent is written. The ball's local position stays (0, 0), so its world position, and
  // with it the body, must become (5, 1).
  platform.transform().localPosition = {5, 1, 0};
  Frames(1);
  EXPECT_NEAR(Pos(ball).x, 5, 1e-5);
  EXPECT_NEAR(Body(ball).position().y, 1, 1e-5);
}

TEST_F(Rigidbody2DTest, ReparentingMovesBodiesAndShapesWhereTheTreeSays) {
  physics().SetGravity({0, 0});
  Object& holder = world().CreateObject("Holder");
  holder.transform().localPosition = {10, 0, 0};
  Object& ball = Ball({0, 0});
  Object& crate = Ball({20, 0}, 0.5f, "Crate");
  Object& fin = world().CreateObject("Fin");  // a static collider until it joins a body
  fin.transform().localPosition = {20, 2, 0};
  fin.AddComponent<engine::BoxCollider2D>();
  Frames(1);

  ball.transform().SetParent(&holder, /*worldPositionStays=*/false);  // local (0,0) under holder
  // Here the world position is kept: the fin stays at (20, 2), now 2 above the crate. Sixty frames
  // at -1 m/s then bring it to y = 1.
  fin.transform().SetParent(&crate);
  Body(crate).SetVelocity({0, -1});
  Frames(60);
  EXPECT_NEAR(Body(ball).position().x, 10, 1e-5);
  EXPECT_NEAR(Pos(fin).y, 1, 1e-3) << "the fin rides on the crate's body now";
  EXPECT_EQ(physics().OverlapPoint({20, 1}), fin.GetComponent<engine::Collider2D>());
  EXPECT_EQ(fin.GetComponent<engine::Collider2D>()->attachedRigidbody(), &Body(crate));

  // Letting go must take the shape off the crate's body and leave it at y = 1, while the crate,
  // still moving, goes from -1 to -2.
  fin.transform().SetParent(nullptr);
  Frames(60);
  EXPECT_NEAR(Pos(fin).y, 1, 1e-3) << "static again: the crate moves on without it";
  EXPECT_NEAR(Pos(crate).y, -2, 1e-3);
  EXPECT_EQ(fin.GetComponent<engine::Collider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(Rigidbody2DTest, ABodyAddedOrRemovedAtRunTimeTakesOverItsColliders) {
  Object& crate = world().CreateObject("Crate");
  crate.transform().localPosition = {0, 5, 0};
  crate.AddComponent<engine::BoxCollider2D>();
  Frames(30);
  ASSERT_EQ(Pos(crate).y, 5) << "a collider alone is static";

  auto* rb = crate.AddComponent<Rigidbody2D>();
  Frames(30);
  EXPECT_NEAR(Pos(crate).y, 5 - FallAfter(30, kGravity), 1e-4);
  EXPECT_EQ(crate.GetComponent<engine::Collider2D>()->attachedRigidbody(), rb);

  // This removes the component and not the object, so the collider has to find a static body
  // again.
  world().Destroy(*rb);
  Frames(1);
  Vec2 left = Pos(crate);
  Frames(30);
  EXPECT_EQ(Pos(crate), left) << "static again";
  // The shape must be where the crate stopped, near y = 3.7. One left at the old height of 5 would
  // cover 4.5 to 5.5 and miss this point.
  EXPECT_EQ(physics().OverlapPoint(left), crate.GetComponent<engine::Collider2D>());
}

// A leaf collider two levels below a top object; whichever body is nearest above it (or on it)
// must carry its shape after each change to the tree or to the bodies in it, whatever was
// found for it before.
TEST_F(Rigidbody2DTest, ACollidersShapeMovesToTheNearestBodyAsTheTreeChanges) {
  physics().SetGravity({0, 0});
  struct Tree {
    // The objects belong to the world; these pointers only let the case functions reach them. Mid
    // is created under top and leaf under mid.
    Object *crate, *top, *mid, *leaf;
  };
  struct Case {
    const char* name;
    std::function<void(Tree&)> setup;  // the tree before the change, settled first
    std::function<void(Tree&)> change;
    std::function<Object*(Tree&)> owner;  // nullptr: a static body of the leaf's own
  };
  const std::vector<Case> cases = {
      {"the top object moves under a body", [](Tree&) {},
       [](Tree& t) { t.top->transform().SetParent(t.crate); }, [](Tree& t) { return t.crate; }},
      {"a body joins the middle object", [](Tree& t) { t.top->transform().SetParent(t.crate); },
       [](Tree& t) { t.mid->AddComponent<Rigidbody2D>(); }, [](Tree& t) { return t.mid; }},
      {"a body joins the collider's own object",
       [](Tree& t) { t.mid->AddComponent<Rigidbody2D>(); },
       [](Tree& t) { t.leaf->AddComponent<Rigidbody2D>(); }, [](Tree& t) { return t.leaf; }},
      {"the body in the middle goes, the one above takes over",
       [](Tree& t) {
         t.top->transform().SetParent(t.crate);
         t.mid->AddComponent<Rigidbody2D>();
       },
       [this](Tree& t) { world().Destroy(*t.mid->GetComponent<Rigidbody2D>()); },
       [](Tree& t) { return t.crate; }},
      {"the middle object leaves the body's tree",
       [](Tree& t) { t.top->transform().SetParent(t.crate); },
       [](Tree& t) { t.mid->transform().SetParent(nullptr); },
       [](Tree&) -> Object* { return nullptr; }},
      {"the collider's own body goes, the one on the middle takes over",
       [](Tree& t) {
         t.mid->AddComponent<Rigidbody2D>();
         t.leaf->AddComponent<Rigidbody2D>();
       },
       [this](Tree& t) { world().Destroy(*t.leaf->GetComponent<Rigidbody2D>()); },
       [](Tree& t) { return t.mid; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.crate = &Ball({0, 0}, 0.5f, "Crate");
    t.top = &world().CreateObject("Top");
    t.mid = &world().CreateObject("Mid", t.top);
    t.leaf = &world().CreateObject("Leaf", t.mid);
    t.leaf->transform().localPosition = {3, 0, 0};
    auto* box = t.leaf->AddComponent<engine::BoxCollider2D>();
    c.setup(t);
    // These frames let the collider settle on its first body, so the change has an earlier answer
    // to replace.
    Frames(2);
    c.change(t);
    Frames(2);
    Object* owner = c.owner(t);
    // Exactly one fixture means that the old shape was dropped when the new one was made. It is an
    // assertion because front() needs a fixture to return.
    ASSERT_EQ(box->fixtures().size(), 1u);
    b2Body* carrier = box->fixtures().front()->GetBody();
    if (owner) {
      EXPECT_EQ(carrier, Body(*owner).body()) << "on the body of " << owner->name;
    } else {
      EXPECT_EQ(carrier, box->ownBody().body()) << "static, on a body of its own";
    }
    EXPECT_EQ(box->attachedRigidbody(), owner ? &Body(*owner) : nullptr);
    // And it goes where that body goes.
    if (owner) Body(*owner).SetVelocity({0, 6});
    Frames(30);
    // 6 m/s for half a second lifts the leaf from (3, 0) to (3, 3); without an owner it stays
    // where it was.
    const Vec2 expected = owner ? Vec2{3, 3} : Vec2{3, 0};
    EXPECT_EQ(physics().OverlapPoint(expected), box);
    world().Destroy(*t.crate);
    world().Destroy(*t.top);
    // In the case that detaches mid, destroying top does not reach it. Mid is read after its
    // parents were destroyed, so objects have to stay in memory until the next frame.
    if (!t.mid->transform().parent()) world().Destroy(*t.mid);
    Frames(1);
  }
}

TEST_F(Rigidbody2DTest, TimeScaleDecidesHowManyStepsRun) {
  struct Case {
    double timeScale;
    uint64_t steps;  // in 30 frames of 1/60 s
  };
  Object& ball = Ball({0, 100});
  for (Case c : {Case{1, 30}, Case{0.5, 15}, Case{0, 0}, Case{2, 60}}) {
    world().time().SetTimeScale(c.timeScale);
    // The cases share one world and its running step count, so the difference is compared. At
    // scale 0.5, 30 frames make 0.25 s, which is 15 steps.
    uint64_t before = physics().stepCount();
    Vec2 where = Pos(ball);
    Frames(30);
    EXPECT_EQ(physics().stepCount() - before, c.steps) << "time scale " << c.timeScale;
    if (c.steps == 0) {
      EXPECT_EQ(Pos(ball), where) << "frozen";
    }
  }
}

TEST_F(Rigidbody2DTest, SameSceneSameOutcome) {
  auto run = [this] {
    // Both runs need a new world, or the second would start with the first one's balls. The
    // fixture's physics() still refers to the system found in SetUp, so this function goes through
    // world() only.
    world_ = std::make_unique<engine::World>(Config());
    Ground(0);
    // Five columns 0.3 apart hold balls 0.4 wide, so neighbours knock into each other and pile up.
    // The 0.6 between heights keeps them apart at the start.
    for (int i = 0; i < 20; ++i) Ball({(i % 5) * 0.3f, 1 + i * 0.6f}, 0.2f);
    Frames(300);
    std::vector<Vec2> out;
    for (auto* rb : world().FindObjectsOfType<Rigidbody2D>()) out.push_back(rb->position());
    return out;
  };
  // There is no tolerance: many contacts would magnify a small difference in order or rounding.
  // The order in which the bodies are listed has to match as well.
  EXPECT_EQ(run(), run());
}

}  // namespace
