// Seeded random numbers: ranges and reproducibility.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

namespace {

// The generators here get fixed seeds, so a failure can be repeated. Reproducibility is checked by
// comparing whole sequences, and the ranges by thousands of draws that must stay inside the bounds
// and also spread over them.
TEST(Random, SameSeedSameNumbersOtherSeedOthers) {
  auto draw = [](uint64_t seed) {
    Random r(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      // Integer and float draws alternate, so both kinds have to follow from the seed.
      out.push_back(static_cast<float>(r.Range(0, 100)));
      out.push_back(r.Range(-1.0f, 1.0f));
    }
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));

  Random reseeded(99);
  // This draw moves the generator on, so Seed has to replace a state already in use.
  reseeded.Range(0, 10);
  reseeded.Seed(7);
  Random fresh(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reseeded.Range(0, 1000), fresh.Range(0, 1000));
}

TEST(Random, IntegerRangeExcludesItsUpperEnd) {
  Random r(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // Comparing with the full set also demands that each of the five values turns up.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, EmptyOrReversedIntegerRangeGivesItsLowerEnd) {
  Random r(3);
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{4, 4}, Case{5, 2}, Case{-1, -1}}) EXPECT_EQ(r.Range(c.lo, c.hi), c.lo);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  Random r(11);
  // Both start beyond the opposite end of the range, so the first draw replaces them.
  float lowest = 10, highest = -10;
  for (int i = 0; i < 5000; ++i) {
    float v = r.Range(-3.0f, 2.0f);
    ASSERT_GE(v, -3.0f);
    ASSERT_LE(v, 2.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    float unit = r.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  EXPECT_LT(lowest, -2.9f) << "spread over the whole range";
  EXPECT_GT(highest, 1.9f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
