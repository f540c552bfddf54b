// Both runners: RightRun glides down its own axis, UpRun up it, 2 x slowDownTime units a second.
#include "game/gadgets/RightRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/gadgets/UpRun.h"
#include "tests/game/gadgets/MoverRig.h"

namespace {

using engine::Vec3;

struct RunCase {
  std::string name;
  bool up;  // UpRun, else RightRun
  float rotation, slowDownTime;
  // An absolute position, so the test takes off the starting 1 from x and y: {3, 1, 3} stands for
  // a move of (2, 0).
  Vec3 afterOneSecond;  // from (1, 1, 3)
};
// Makes GoogleTest print the case name instead of the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class Runner : public kstest::MoverRig, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Runner, GlidesAlongItsOwnAxis) {
  const RunCase c = GetParam();
  engine::Object& o = world().CreateObject("Runner");
  o.transform().localPosition = {1, 1, 3};
  o.transform().localRotation = c.rotation;
  if (c.up)
    o.AddComponent<game::UpRun>()->slowDownTime = c.slowDownTime;
  else
    o.AddComponent<game::RightRun>()->slowDownTime = c.slowDownTime;
  Frames(1);  // its first frame step
  // Read after the first frame, so any movement in that frame is left out and the difference
  // covers exactly one second.
  const Vec3 start = o.transform().position();
  Seconds(1);
  const Vec3 moved = o.transform().position() - start;
  EXPECT_NEAR(moved.x, c.afterOneSecond.x - 1, 1e-4);
  EXPECT_NEAR(moved.y, c.afterOneSecond.y - 1, 1e-4);
  EXPECT_FLOAT_EQ(o.transform().position().z, 3) << "depth stays";
}

// A turn of 90 degrees is counter-clockwise: down (0, -1) becomes right (1, 0), taking x from 1 to
// 3, and up (0, 1) becomes left (-1, 0), taking x from 1 to -1. At slowDownTime 2 the speed is 4,
// so y goes from 1 to 5.
INSTANTIATE_TEST_SUITE_P(
    RightRun, Runner,
    ::testing::Values(RunCase{"RightRunGoesDownTheScreen", false, 0, 1, {1, -1, 3}},
                      RunCase{"RightRunTurned90GoesRight", false, 90, 1, {3, 1, 3}},
                      RunCase{"RightRunHalfSpeed", false, 0, 0.5f, {1, 0, 3}},
                      RunCase{"RightRunHeldBySlowDownZero", false, 30, 0, {1, 1, 3}},
                      RunCase{"UpRunGoesUp", true, 0, 1, {1, 3, 3}},
                      RunCase{"UpRunTurned90GoesLeft", true, 90, 1, {-1, 1, 3}},
                      RunCase{"UpRunDoubleSpeed", true, 0, 2, {1, 5, 3}}),
    [](const auto& info) { return info.param.name; });

TEST(RunnerDefaults, ANewRunnerGoesAtTheBaseSpeed) {
  EXPECT_EQ(game::RightRun{}.slowDownTime, 1);
  EXPECT_EQ(game::UpRun{}.slowDownTime, 1);
}

}  // namespace
