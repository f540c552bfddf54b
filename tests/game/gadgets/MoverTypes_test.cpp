// What every spawner shares (first copy, the steady number of live copies, where copies go,
// stopping with its object, a level-data mistake), and the pause that holds every spawner and
// mover still and lets each go on exactly where it stopped.
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gadgets/AirBubbleLoader.h"
#include "game/gadgets/BalloonLoaderL5.h"
#include "game/gadgets/DownLookAt.h"
#include "game/gadgets/IceBrickLoader.h"
#include "game/gadgets/PendulumHalf.h"
#include "game/gadgets/PipeUpLoader.h"
#include "game/gadgets/RightRun.h"
#include "game/gadgets/RotateWith360.h"
#include "game/gadgets/UpRun.h"
#include "tests/game/gadgets/MoverRig.h"

namespace {

using engine::Object;
using engine::Vec3;
using kstest::MoverRig;

// Each spawner as a level would hold it, at (3, 2, 0.5) under a turned parent.
using Build = std::function<engine::Component&(MoverRig&, Object& parent)>;

// These four builders hang the spawner under the given parent, set only what its type needs and
// return it, so that a test can switch its object off.
engine::Component& Stream(MoverRig& rig, Object& parent) {
  auto& s = rig.Gadget<game::AirBubbleLoader>("Stream");
  // With false the local place is kept, not the world one. The gadget was made at the origin, so
  // it lands exactly on the parent, and takes on its turn.
  s.object().transform().SetParent(&parent, false);
  s.myPrefab = "Bubble";
  return s;
}
engine::Component& Balloons(MoverRig& rig, Object& parent) {
  auto& s = rig.Gadget<game::BalloonLoaderL5>("Balloons");
  s.object().transform().SetParent(&parent, false);
  // A point only has to be an object; the DownLookAt is there because Gadget makes objects with a
  // component. Both points stay outside the parent, so their coordinates are world ones.
  s.point1 = &rig.Gadget<game::DownLookAt>("Left", {-2, 5, 0.5f}).object();
  s.point2 = &rig.Gadget<game::DownLookAt>("Right", {4, 9, 3}).object();
  return s;
}
// No template is set here: the loader copies "iceBrick" by itself.
engine::Component& Chute(MoverRig& rig, Object& parent) {
  auto& s = rig.Gadget<game::IceBrickLoader>("Chute");
  s.object().transform().SetParent(&parent, false);
  return s;
}
engine::Component& Pipes(MoverRig& rig, Object& parent) {
  auto& s = rig.Gadget<game::PipeUpLoader>("Pipes");
  s.object().transform().SetParent(&parent, false);
  s.prefab = "PipeA";
  // 0.5 s is 30 frames, and a life of 2 s leaves 2 / 0.5 = 4 pipes alive at a time.
  s.timeToWait = 0.5f;
  s.destroyingTime = 2;
  return s;
}

struct SpawnerCase {
  std::string name;
  Build build;
  std::string copyOf;  // the template whose copies it makes
  // Counted after the first frame, in which the gadgets start, at 60 frames a second: a wait of
  // 0.25 s gives 15.
  int firstAfterFrames;
  int liveAfter30s;  // 30 s after the first copy
  // Used by the deactivation test to know how long the last copy can still be around.
  double lifetime;   // < 0: never destroyed
  bool atSpawner;    // copies go to the spawner's own position
};
void PrintTo(const SpawnerCase& c, std::ostream* os) { *os << c.name; }

class Spawner : public MoverRig, public ::testing::WithParamInterface<SpawnerCase> {
 protected:
  engine::Component& Place(const SpawnerCase& c) {
    Object& parent = world().CreateObject("Rack");
    parent.transform().localPosition = {3, 2, 0.5f};
    parent.transform().localRotation = 40;
    return c.build(*this, parent);
  }
};

TEST_P(Spawner, EmitsOnItsClockAtItsPlaceWithTheTemplatesOwnTurn) {
  const SpawnerCase c = GetParam();
  Place(c);
  EXPECT_EQ(FramesUntilCopy(c.copyOf), c.firstAfterFrames);
  // Copies come in the order they were made, so the front one is the first. It is read only before
  // the 30 s run, because a copy with a lifetime is gone by the end of it.
  Object& first = *Copies(c.copyOf).front();
  EXPECT_EQ(first.transform().parent(), nullptr) << "copies belong to the scene";
  EXPECT_FLOAT_EQ(first.transform().rotation(), 15) << "the template's turn, not the spawner's";
  EXPECT_FLOAT_EQ(first.transform().lossyScale().x, 2);
  if (c.atSpawner) {
    EXPECT_FLOAT_EQ(first.transform().position().x, 3);
    EXPECT_FLOAT_EQ(first.transform().position().y, 2);
    EXPECT_FLOAT_EQ(first.transform().position().z, 0.5f);
  }
  // Ice is the tight case. Bricks come every 151 frames and live 900; at frame 1800 after the
  // first, those made at 906, 1057 and so on to 1661 are alive, which is 6, and the next is due at
  // 1812.
  Seconds(30);
  EXPECT_EQ(Live(c.copyOf), c.liveAfter30s);
}

TEST_P(Spawner, DeactivatingItStopsEmissionWhileCopiesLiveOut) {
  const SpawnerCase c = GetParam();
  engine::Component& spawner = Place(c);
  Seconds(5);
  const int made = Live(c.copyOf);
  ASSERT_GT(made, 0);
  spawner.object().SetActive(false);
  // One frame passes before the newest copy is noted, so the comparison starts with the spawner
  // already inactive.
  Frames(1);
  const Object* newest = Copies(c.copyOf).back();
  // A second more than the lifetime sees off even a copy made just before the deactivation. For
  // balloons, 10 s would be time for ten more.
  Seconds(c.lifetime < 0 ? 10 : c.lifetime + 1);
  if (c.lifetime < 0) {
    EXPECT_EQ(Live(c.copyOf), made) << "balloons stay; none are added";
    EXPECT_EQ(Copies(c.copyOf).back(), newest);
  } else {
    EXPECT_EQ(Live(c.copyOf), 0) << "each copy went at the end of its lifetime, none came";
  }
  spawner.object().SetActive(true);
  // Longer than the longest wait among the spawners, about 2.5 s for ice, so a sequence that had
  // started again would have made a copy by now.
  Seconds(3);
  // Balloons from before are still there and are subtracted; for the other spawners nothing may be
  // left at all.
  EXPECT_EQ(c.lifetime < 0 ? Live(c.copyOf) - made : Live(c.copyOf), 0)
      << "the sequence went with the deactivation; Start does not run again";
}

// Air: 0.25 s wait, 7 s life (28 live). Balloons: 1 s wait, never taken back (the first and 30
// more). Ice: the next frame, then every 2.5 s and a frame, 15 s life (6 live). Pipes: as set,
// 0.5 s and 2 s (4 live).
INSTANTIATE_TEST_SUITE_P(
    MoverTypes, Spawner,
    ::testing::Values(SpawnerCase{"AirBubbleLoader", Stream, "Bubble", 15, 28, 7, true},
                      SpawnerCase{"BalloonLoaderL5", Balloons, "BalloonS*", 60, 31, -1, false},
                      SpawnerCase{"IceBrickLoader", Chute, "iceBrick", 1, 6, 15, true},
                      SpawnerCase{"PipeUpLoader", Pipes, "PipeA", 30, 4, 2, true}),
    [](const auto& info) { return info.param.name; });

// --- level-data mistakes ----------------------------------------------------------------------

struct FaultCase {
  std::string name;
  std::function<void(MoverRig&)> build;  // the faulty spawner, named "Faulty"
  // Must occur in exactly one error line, so it has to be specific enough not to match another.
  std::string logged;                    // part of the one error line
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Fault : public MoverRig, public ::testing::WithParamInterface<FaultCase> {};

// A healthy stream runs beside the faulty spawner to show that the fault stays with its owner. The
// 12 s are longer than the stream's 7 s lifetime, so its count has settled at 7 / 0.25 = 28.
TEST_P(Fault, IsLoggedOnceThenThatSpawnerStopsAndTheLevelPlaysOn) {
  const FaultCase c = GetParam();
  auto& healthy = Gadget<game::AirBubbleLoader>("Healthy");
  healthy.myPrefab = "Bubble";
  c.build(*this);
  Seconds(12);
  // The faulty spawner would come round many times in 12 s, so a count of 1 also shows that it
  // does not complain again.
  EXPECT_EQ(Errors("on \"Faulty\""), 1);
  EXPECT_EQ(Errors(c.logged), 1);
  EXPECT_EQ(Errors("it spawns nothing more"), 1);
  // Counts running sequences: the bubbles waiting for the end of their lifetime do not add to it.
  EXPECT_EQ(world().scheduler().Count(), 1u) << "only the healthy stream still runs";
  EXPECT_EQ(Live("Bubble"), 28);
}

// Deletes the files from the case's content folder, so call it before the first frame, while
// nothing has been copied yet.
void RemoveTemplates(MoverRig& rig, std::initializer_list<const char*> names) {
  for (const char* name : names) rig.RemoveTemplate(name);
}

INSTANTIATE_TEST_SUITE_P(
    MoverTypes, Fault,
    ::testing::Values(
        FaultCase{"StreamWithoutPrefab",
                  [](MoverRig& rig) { rig.Gadget<game::AirBubbleLoader>("Faulty"); },
                  "AirBubbleLoader on \"Faulty\": myPrefab names no template"},
        FaultCase{
            "StreamWithAMissingPrefab",
            [](MoverRig& rig) { rig.Gadget<game::AirBubbleLoader>("Faulty").myPrefab = "Nowhere"; },
            "myPrefab: no template named"},
        FaultCase{"BalloonsWithoutTheirTemplates",
                  [](MoverRig& rig) {
                    // All four have to go, because the loader may pick any of them. For the same
                    // reason the expected text stops before the template's name.
                    RemoveTemplates(rig, {"BalloonS1", "BalloonS2", "BalloonS3", "BalloonS4"});
                    auto& s = rig.Gadget<game::BalloonLoaderL5>("Faulty");
                    s.point1 = &rig.world().CreateObject("A");
                    s.point2 = &rig.world().CreateObject("B");
                  },
                  "BalloonLoaderL5 on \"Faulty\": balloon template: no template named"},
        FaultCase{"BalloonsWithoutASecondPoint",
                  [](MoverRig& rig) {
                    rig.Gadget<game::BalloonLoaderL5>("Faulty").point1 =
                        &rig.world().CreateObject("A");
                  },
                  "point2 is unset"},
        FaultCase{"ChuteWithoutIceBrick",
                  [](MoverRig& rig) {
                    RemoveTemplates(rig, {"iceBrick"});
                    rig.Gadget<game::IceBrickLoader>("Faulty");
                  },
                  "IceBrickLoader on \"Faulty\": template: no template named 'iceBrick'"},
        FaultCase{"PipesWithoutPrefab",
                  [](MoverRig& rig) { rig.Gadget<game::PipeUpLoader>("Faulty").timeToWait = 1; },
                  "PipeUpLoader on \"Faulty\": prefab names no template"},
        FaultCase{"PipesPickingPastTheirList",
                  [](MoverRig& rig) {
                    auto& s = rig.Gadget<game::PipeUpLoader>("Faulty");
                    // A short wait gives about 48 picks in 12 s, so picks from a range of 5 over a
                    // list of 2 are all but certain to run past its end.
                    s.timeToWait = 0.25f;
                    s.destroyingTime = 1;
                    s.shouldRandom = true;
                    s.prefObj = {"PipeA", "PipeB"};
                    s.randomRanMax = 5;
                  },
                  "prefObj has no entry"}),
    [](const auto& info) { return info.param.name; });

// --- the pause ----------------------------------------------------------------------------------

struct PauseCase {
  std::string name;
  // Called twice by the test, once for each run, so it must build the same level every time and
  // keep nothing between calls.
  std::function<void(MoverRig&)> build;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class Pause : public MoverRig, public ::testing::WithParamInterface<PauseCase> {};

// Played straight through, and again with a long pause in the middle: while paused nothing
// moves or appears, and afterwards the level is exactly where the straight run is at the same
// game time, whatever was half way through its wait when the pause came.
TEST_P(Pause, HoldsEverythingStillAndResumesWhereItLeftOff) {
  const PauseCase c = GetParam();
  // After 37 frames the waits are half done: the air stream, for one, has emitted at 15 and 30 and
  // is next due at 45. The 301 paused frames are odd because an even number of flips would cancel
  // out and hide a gadget that kept flipping.
  constexpr int kBefore = 37, kPaused = 301, kAfter = 131;  // an odd pause: flips would show
  c.build(*this);
  Frames(kBefore + kAfter);
  const std::string straight = Snapshot();

  // The second run must begin from the same state as the first. The cases that pick at random can
  // only match if the new world repeats the same picks.
  Fresh();
  c.build(*this);
  Frames(kBefore);
  const std::string atPause = Snapshot();
  // Frames go on running at time scale 0, so a gadget that counts frames instead of game time
  // would give itself away.
  world().time().SetTimeScale(0);
  Frames(kPaused);
  EXPECT_EQ(Snapshot(), atPause) << "nothing moved or appeared while paused";
  world().time().SetTimeScale(1);
  Frames(kAfter);
  // Both runs have had 37 + 131 = 168 unpaused frames. The snapshots are compared as text, so
  // places and turns have to agree to five decimals.
  EXPECT_EQ(Snapshot(), straight);
}

// A kinematic platform 0.2 thick, whose top is 0.1 above its centre. The caller adds the gadget
// that moves it.
engine::Object& Board(MoverRig& rig, const std::string& name, Vec3 at) {
  engine::Object& o = rig.world().CreateObject(name);
  o.transform().localPosition = at;
  o.AddComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
  o.AddComponent<engine::BoxCollider2D>()->size = {3, 0.2f};
  return o;
}

engine::Object& RestingBall(MoverRig& rig, Vec3 at) {
  engine::Object& ball = rig.world().CreateObject("Ball");
  ball.transform().localPosition = at;
  ball.AddComponent<engine::Rigidbody2D>();
  ball.AddComponent<engine::CircleCollider2D>()->radius = 0.25f;
  return ball;
}

INSTANTIATE_TEST_SUITE_P(
    MoverTypes, Pause,
    ::testing::Values(
        PauseCase{"AirBubbleLoader",
                  [](MoverRig& rig) {
                    rig.Gadget<game::AirBubbleLoader>("Stream", {1, 2, 0}).myPrefab = "Bubble";
                  }},
        PauseCase{"BalloonLoaderL5",
                  [](MoverRig& rig) {
                    Object& parent = rig.world().CreateObject("Rack");
                    Balloons(rig, parent);
                  }},
        PauseCase{"IceBrickLoader",
                  [](MoverRig& rig) {
                    rig.Gadget<game::IceBrickLoader>("Chute", {0, 4, 0});
                  }},
        PauseCase{"PipeUpLoader",
                  [](MoverRig& rig) {
                    auto& s = rig.Gadget<game::PipeUpLoader>("Pipes");
                    s.timeToWait = 0.4f;
                    // A life of 66 frames: the pipe made around frame 24 is due to go around frame
                    // 90, after the pause, so the lifetimes must stand still too.
                    s.destroyingTime = 1.1f;
                    s.shouldRandom = true;
                    s.prefObj = {"PipeA", "PipeB", "PipeC"};
                    s.randomRanMax = 3;
                  }},
        PauseCase{"PipeUpLoaderWithoutAWait",
                  [](MoverRig& rig) {
                    auto& s = rig.Gadget<game::PipeUpLoader>("Pipes");
                    s.prefab = "PipeA";
                    // Copies live about 18 frames, so some have already come and gone before the
                    // pause begins at 37.
                    s.destroyingTime = 0.3f;
                  }},
        PauseCase{"PendulumHalfSwinging",
                  [](MoverRig& rig) {
                    auto& p = rig.Gadget<game::PendulumHalf>("Arm");
                    p.isHalfRot = true;
                    p.waitFor = 0.3f;
                    p.speed = 90;
                  }},
        PauseCase{"PendulumHalfFlippingEveryFrame",
                  [](MoverRig& rig) {
                    auto& p = rig.Gadget<game::PendulumHalf>("Arm");
                    p.isHalfRot = true;
                    // waitFor is left at its default, unlike in the case above. This is the case
                    // that needs the odd pause: 301 flips would leave the arm swinging the other
                    // way.
                    p.speed = 60;
                  }},
        PauseCase{"RightRun",
                  [](MoverRig& rig) {
                    auto& r = rig.Gadget<game::RightRun>("Runner");
                    r.object().transform().localRotation = 30;
                  }},
        PauseCase{"UpRun", [](MoverRig& rig) { rig.Gadget<game::UpRun>("Runner"); }},
        PauseCase{"RotateWith360AndDownLookAt",
                  [](MoverRig& rig) {
                    auto& wheel = rig.Gadget<game::RotateWith360>("Wheel");
                    auto& seat = rig.Gadget<game::DownLookAt>("Seat", {2, 0, 0});
                    // The seat keeps its local place 2 units from the hub, so the wheel's turn
                    // also shows as a change in the seat's position.
                    seat.object().transform().SetParent(&wheel.object(), false);
                  }},
        PauseCase{"UpRunLiftingABall",
                  [](MoverRig& rig) {
                    // The ball has no gadget and rises only by contact with the lift, so this case
                    // also needs the physics to stop and resume exactly.
                    Board(rig, "Lift", {0, 0, 0}).AddComponent<game::UpRun>();
                    // The ball's centre is at 0.1 for half the board plus 0.25 for its radius, so
                    // it starts just touching and does not drop first.
                    RestingBall(rig, {0, 0.35f, 0});
                  }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
