// Contact and trigger delivery: after the step, to both objects, with what the bodies were doing
// when the contact began; handlers that change the world; pairs told to ignore each other.
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::Object;
using engine::Vec2;
using kstest::ContactProbe;
using kstest::Heard;

namespace {

// Drops bodies onto grounds and trigger areas and checks which contact events reach which object.
// ContactProbe components write what they hear into one shared journal; the tests run frames until
// something is heard, or for a fixed count, and then read the entries by listener and kind with
// HeardBy. A probe's react callback runs during delivery, which lets a test change the world from
// inside an event. Because the journal is shared, tests that loop over cases clear it for each
// one.
class Contacts : public kstest::PhysicsTest {
 protected:
  // Frames until the journal has an entry (of `other`, when given), at most `limit`.
  int FramesUntilHeard(const std::string& other = "", int limit = 300) {
    auto heard = [&other] {
      for (const Heard& h : ContactProbe::Journal())
        if (other.empty() || h.other == other) return true;
      return false;
    };
    int n = 0;
    // Looks before stepping, so an entry that is already there costs no frame and gives 0. If
    // nothing is heard the count stops at limit, and the caller's own checks have to notice.
    while (!heard() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  // The object must already have a collider, since the pointer is dereferenced unchecked.
  static engine::Collider2D& ColliderOf(Object& o) { return *o.GetComponent<engine::Collider2D>(); }
};

TEST_F(Contacts, BothObjectsHearALandingOnceAfterTheStep) {
  Object& ground = Ground(0);
  Object& ball = Ball({0, 3});
  ground.AddComponent<ContactProbe>();
  ball.AddComponent<ContactProbe>();
  FramesUntilHeard();
  Frames(60);  // resting on the ground begins no new contact

  auto ballHeard = HeardBy("Ball", "collision");
  auto groundHeard = HeardBy("Ground", "collision");
  ASSERT_EQ(ballHeard.size(), 1u);
  ASSERT_EQ(groundHeard.size(), 1u);
  EXPECT_EQ(ballHeard[0].other, "Ground");
  EXPECT_EQ(groundHeard[0].other, "Ball");
  EXPECT_FALSE(ballHeard[0].worldLocked) << "handlers run after Box2D's step, not inside it";
  EXPECT_LT(ballHeard[0].normal.y, -0.99f) << "the ball's normal points at the ground";
  EXPECT_GT(groundHeard[0].normal.y, 0.99f);
  EXPECT_TRUE(HeardBy("Ball", "trigger").empty());
}

TEST_F(Contacts, OtherVelocityIsTheOneAtTheMomentOfContact) {
  Object& ground = Ground(0);
  Object& ball = Ball({0, 5});
  ground.AddComponent<ContactProbe>();
  ball.AddComponent<ContactProbe>();
  Vec2 before;
  while (ContactProbe::Journal().empty()) {
    // Sampled ahead of each frame, so when the loop ends this is the velocity with which the ball
    // went into the landing frame.
    before = Body(ball).velocity();
    Frames(1);
  }
  Heard seen = HeardBy("Ground", "collision").at(0);
  // The contact began during the landing step, after that step's gravity pull at most.
  EXPECT_LE(seen.otherVelocity.y, before.y + 1e-4f);
  // Gravity may have added one step's worth of downward speed before the contact began, so the
  // reported velocity lies between before and before minus kGravity * kStep; 1e-4 allows for
  // rounding.
  EXPECT_GE(seen.otherVelocity.y, before.y - kGravity * kStep - 1e-4f);
  EXPECT_LT(seen.otherVelocity.y, -8) << "a drop of 5 m lands at about 9.9 m/s";
  EXPECT_GT(Body(ball).velocity().y, -1) << "while after the step the ball has stopped";
  Heard fromBall = HeardBy("Ball", "collision").at(0);
  EXPECT_EQ(fromBall.otherVelocity, Vec2(0, 0)) << "the ground does not move";
  // Relative velocity is the other's minus one's own. For the ball that is 0 minus its downward
  // velocity, which comes out positive.
  EXPECT_FLOAT_EQ(fromBall.relativeVelocity.y, -seen.otherVelocity.y);
}

TEST_F(Contacts, HandlersMayRebuildTheWorldFromInsideTheEvent) {
  Object& ground = Ground(0);
  Object& ball = Ball({0, 2});
  Object& bystander = Ball({5, 0.25f}, 0.25f, "Bystander");
  Object& holder = world().CreateObject("Holder");
  holder.transform().localPosition = {-5, 0, 0};
  auto* probe = ball.AddComponent<ContactProbe>();
  ground.AddComponent<ContactProbe>()->react = [&](ContactProbe& self, Object& other) {
    // The bystander rests on the ground as well and touches it before the ball lands. Without this
    // check its contact would set off the rebuild too early.
    if (&other != &ball) return;
    // Everything Box2D forbids inside its callbacks.
    self.world().Destroy(self.object());
    Object& spawned = Ball({3, 1}, 0.25f, "Spawned");
    spawned.AddComponent<ContactProbe>();
    bystander.SetActive(false);
    ball.transform().SetParent(&holder);
    Body(ball).SetVelocity({0, 5});
  };
  probe->react = [](ContactProbe& self, Object& other) {
    // Adds a probe to the object whose hooks are being run. The newcomer must not hear the landing
    // that created it, which is why the journal has one entry for the ball although it ends up
    // with two probes.
    if (other.name == "Ground") self.object().AddComponent<ContactProbe>();
  };
  // Waits for an entry about the ball by name, since the ground's first entry is about the
  // bystander.
  FramesUntilHeard("Ball");
  Frames(120);

  EXPECT_EQ(world().Find("Ground"), nullptr);
  Object* spawned = world().Find("Spawned");
  ASSERT_NE(spawned, nullptr);
  EXPECT_LT(Pos(*spawned).y, -3) << "falls freely: the ground went";
  EXPECT_LT(Pos(ball).y, -3);
  EXPECT_FALSE(bystander.activeSelf());
  EXPECT_EQ(HeardBy("Ball", "collision").size(), 1u) << "the ball still heard its landing";
  EXPECT_EQ(ball.GetComponents<ContactProbe>().size(), 2u);
}

TEST_F(Contacts, AnObjectDeactivatedByTheFirstHandlerHearsNothing) {
  // Whichever of the two hears first switches the other off; an inactive object runs no hooks.
  Object& ground = Ground(0);
  Object& ball = Ball({0, 1});
  for (Object* o : {&ground, &ball})
    o->AddComponent<ContactProbe>()->react = [](ContactProbe&, Object& other) {
      other.SetActive(false);
    };
  FramesUntilHeard();
  Frames(10);
  // With both handlers run there would be two entries, so whether an object is active has to be
  // checked at its turn, not when the contact is collected.
  EXPECT_EQ(ContactProbe::Journal().size(), 1u);
  // Exactly one of the two is still active: the one that heard the contact.
  EXPECT_NE(ground.activeSelf(), ball.activeSelf());
}

TEST_F(Contacts, TriggerAreasReportEntriesAndLetBodiesThrough) {
  struct Case {
    std::string name;
    // One trigger in the pair is enough, whichever side it is on: both objects hear a trigger
    // event and neither is stopped.
    bool ballIsTrigger;  // else the area is
  };
  for (const Case& c : {Case{"trigger area", false}, Case{"trigger ball", true}}) {
    SCOPED_TRACE(c.name);
    ContactProbe::Journal().clear();
    Object& area = world().CreateObject("Area");
    area.transform().localPosition = {0, 0, 0};
    area.AddComponent<engine::BoxCollider2D>()->size = {2, 1};
    area.AddComponent<ContactProbe>();
    Object& ball = Ball({0, 3});
    ball.AddComponent<ContactProbe>();
    (c.ballIsTrigger ? ColliderOf(ball) : ColliderOf(area)).isTrigger = true;
    Frames(90);
    EXPECT_LT(Pos(ball).y, -1) << "nothing pushed back";
    auto areaHeard = HeardBy("Area", "trigger");
    auto ballHeard = HeardBy("Ball", "trigger");
    ASSERT_EQ(areaHeard.size(), 1u);
    ASSERT_EQ(ballHeard.size(), 1u);
    EXPECT_EQ(areaHeard[0].other, "Ball");
    EXPECT_EQ(ballHeard[0].other, "Area");
    EXPECT_TRUE(HeardBy("Area", "collision").empty());
    world().Destroy(area);
    world().Destroy(ball);
    Frames(1);
  }
}

TEST_F(Contacts, IgnoredPairsPassThroughUntilRestored) {
  struct Case {
    std::string name;
    bool groundIsTrigger;
    // Covers a contact that already exists: ignoring the pair has to end it and let the resting
    // ball fall.
    bool ignoreWhileTouching;  // else before the ball ever reaches the ground
  };
  const Case cases[] = {
      {"solid", false, false}, {"trigger", true, false}, {"already resting", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactProbe::Journal().clear();
    Object& ground = Ground(0);
    ColliderOf(ground).isTrigger = c.groundIsTrigger;
    ground.AddComponent<ContactProbe>();
    Object& ball = Ball({0, 1});
    if (c.ignoreWhileTouching) Frames(120);
    // Drops the landing heard while the ball settled, so the empty journal checked below speaks
    // only of the time the pair was ignored.
    ContactProbe::Journal().clear();
    engine::Physics2D::IgnoreCollision(ColliderOf(ball), ColliderOf(ground));
    // Asked with the two colliders the other way round from the call above: the pair has no order.
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(ColliderOf(ground), ColliderOf(ball)));
    Frames(60);
    EXPECT_LT(Pos(ball).y, -1);
    EXPECT_TRUE(ContactProbe::Journal().empty());

    engine::Physics2D::IgnoreCollision(ColliderOf(ball), ColliderOf(ground), false);
    // The ball is far below the ground by now, so it is lifted back and its falling speed cleared
    // for a new drop from 1 m.
    ball.transform().SetPosition({0, 1, 0});
    Body(ball).SetVelocity({0, 0});
    Frames(90);
    // Only the ground carries a probe, so one meeting makes one entry, be it a collision or a
    // trigger.
    EXPECT_EQ(ContactProbe::Journal().size(), 1u) << "they meet again";
    // A trigger ground reports the ball but does not hold it up, so a resting height exists only
    // for the solid cases.
    if (!c.groundIsTrigger) {
      EXPECT_NEAR(Pos(ball).y, 0.25f, 0.02);
    }
    world().Destroy(ground);
    world().Destroy(ball);
    Frames(1);
  }
}

}  // namespace
