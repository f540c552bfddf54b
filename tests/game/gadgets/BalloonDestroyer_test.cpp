/*
 * Lets a balloon rise into a tagged block and checks that it is destroyed only for the tag
 * \"swords\", once for each tag in the table.
 */
#include "game/gadgets/BalloonDestroyer.h"

#include <gtest/gtest.h>

#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Handle;
using engine::Object;

struct BurstCase {
  const char* tag;  // of the block the balloon rises into
  bool bursts;
};

class BalloonDestroyerTest : public gadgettest::GadgetWorldTest,
                             public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BalloonDestroyerTest, OnlySwordsBurstABalloon) {
  const BurstCase c = GetParam();
  gadgettest::Block(world(), "Spikes", {0, 2}, {3, 0.3f}).tag = c.tag;
  // A balloon rises by a lift of its own.
  Object& balloon = gadgettest::Faller(world(), "Untagged", {0, 0}, {}, -0.3f, "BalloonS1");
  balloon.AddComponent<game::BalloonDestroyer>();
  // The handle turns false once the object is destroyed, so the final check never touches a dead
  // balloon.
  Handle<Object> alive = &balloon;
  Seconds(3);
  EXPECT_EQ(!alive, c.bursts) << c.tag;
}

// \"Swords\" shows that case matters. Each tag doubles as the test's name, so tags must be unique
// and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(BalloonDestroyer, BalloonDestroyerTest,
                         ::testing::Values(BurstCase{"swords", true},
                                           BurstCase{"SoccerBall", false},
                                           BurstCase{"Swords", false},
                                           BurstCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
