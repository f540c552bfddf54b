#include "game/gadgets/PipeUpLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/gadgets/MoverRig.h"

namespace {

struct PickCase {
  std::string name;
  bool shouldRandom;
  int min, max;
  std::vector<int> expected;  // copies of PipeA, PipeB, PipeC over 40 spawns
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PipeUpLoaderPick : public kstest::MoverRig, public ::testing::WithParamInterface<PickCase> {};

// prefObj holds A, B, C and prefab is C. Without shouldRandom the list and its range are never
// read, even a range that lies outside the list; with it only the indices min .. max - 1 come up.
TEST_P(PipeUpLoaderPick, TakesThePrefabOrPicksInsideTheRange) {
  const PickCase c = GetParam();
  auto& spawner = Gadget<game::PipeUpLoader>("Pipes");
  spawner.prefab = "PipeC";
  spawner.prefObj = {"PipeA", "PipeB", "PipeC"};
  spawner.shouldRandom = c.shouldRandom;
  spawner.randomRanMin = c.min;
  spawner.randomRanMax = c.max;
  spawner.timeToWait = 0.25f;
  spawner.destroyingTime = 100;
  Frames(1);  // it starts
  Seconds(10);
  const std::vector<int> got = {Live("PipeA"), Live("PipeB"), Live("PipeC")};
  if (c.expected.empty()) {
    EXPECT_EQ(got[2], 0);
    EXPECT_GT(got[0], 10);
    EXPECT_GT(got[1], 10);
    EXPECT_EQ(got[0] + got[1], 40);
  } else {
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(Errors("PipeUpLoader"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PipeUpLoader, PipeUpLoaderPick,
    ::testing::Values(PickCase{"PrefabOnly", false, 0, 3, {0, 0, 40}},
                      PickCase{"PrefabIgnoresABrokenRange", false, 5, 9, {0, 0, 40}},
                      PickCase{"RandomFromTheFirstTwo", true, 0, 2, {}},
                      PickCase{"RandomRangeOfOne", true, 1, 2, {0, 40, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
