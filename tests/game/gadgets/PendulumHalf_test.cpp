#include "game/gadgets/PendulumHalf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/game/gadgets/MoverRig.h"

namespace {

struct SwingCase {
  std::string name;
  bool isHalfRot;
  float waitFor, speed;
  float low, high;  // the arm's turn stays between these, and reaches both
};
void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.name; }

class PendulumHalfSwing : public kstest::MoverRig,
                          public ::testing::WithParamInterface<SwingCase> {};

// The arm starts at 10 degrees. A swing goes from there to 10 + speed x waitFor and back (give or
// take one frame's turn: the arm also turns in the frame it starts in); a negative speed swings
// on the other side; without isHalfRot it turns one way for ever.
TEST_P(PendulumHalfSwing, SwingsBetweenItsStartAndOneLegAway) {
  const SwingCase c = GetParam();
  auto& arm = Gadget<game::PendulumHalf>("Arm");
  arm.transform().localRotation = 10;
  arm.isHalfRot = c.isHalfRot;
  arm.waitFor = c.waitFor;
  arm.speed = c.speed;
  float low = 10, high = 10;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    low = std::min(low, arm.transform().localRotation);
    high = std::max(high, arm.transform().localRotation);
  }
  const float oneFrame = std::abs(c.speed) / 60 + 1e-3f;
  EXPECT_NEAR(low, c.low, oneFrame);
  EXPECT_NEAR(high, c.high, oneFrame);
}

INSTANTIATE_TEST_SUITE_P(
    PendulumHalf, PendulumHalfSwing,
    ::testing::Values(SwingCase{"SwingsUpFromItsStart", true, 1, 40, 10, 50},
                      SwingCase{"NegativeSpeedSwingsTheOtherSide", true, 1, -40, -30, 10},
                      SwingCase{"DefaultSpeedIsTwentyDegreesASecond", true, 2, 20, 10, 50},
                      SwingCase{"WithoutHalfRotItNeverTurnsBack", false, 1, 40, 10, 410},
                      SwingCase{"WithoutHalfRotBackwards", false, 0.5f, -30, -290, 10}),
    [](const auto& info) { return info.param.name; });

TEST(PendulumHalfDefaults, ANewArmTurnsTwentyDegreesASecond) {
  EXPECT_EQ(game::PendulumHalf{}.speed, 20);
}

class PendulumHalfTest : public kstest::MoverRig {};

// The stop buzzer disables the arm: it stands still, but its swing clock runs on and keeps
// flipping the direction, so the arm may set off either way when it is switched on again.
TEST_F(PendulumHalfTest, ADisabledArmStandsStillWhileItsDirectionKeepsFlipping) {
  auto& arm = Gadget<game::PendulumHalf>("Arm");
  arm.isHalfRot = true;
  arm.waitFor = 1;
  arm.speed = 30;
  Seconds(0.5);
  arm.SetEnabled(false);
  const float held = arm.transform().localRotation;
  Seconds(1.0);  // one flip while disabled: now turning back
  EXPECT_FLOAT_EQ(arm.transform().localRotation, held);
  EXPECT_FLOAT_EQ(arm.speed, -30);
  Seconds(1.0);  // and another
  EXPECT_FLOAT_EQ(arm.speed, 30);
  Seconds(1.0);
  arm.SetEnabled(true);
  Seconds(0.25);
  EXPECT_NEAR(arm.transform().localRotation, held - 30 * 0.25f, 0.01f)
      << "switched on during a backward leg, it sets off backward";
}

// An arm that starts disabled (switched on later by a buzzer) starts its swing clock only then.
TEST_F(PendulumHalfTest, AnArmFirstEnabledLaterSwingsFromThen) {
  auto& arm = Gadget<game::PendulumHalf>("Arm");
  arm.isHalfRot = true;
  arm.waitFor = 0.5f;
  arm.speed = 40;
  arm.SetEnabled(false);
  Seconds(2.75);  // five and a half legs: a clock running since the level began would be mid-leg
  EXPECT_EQ(arm.transform().localRotation, 0);
  arm.SetEnabled(true);
  Seconds(0.5);
  EXPECT_NEAR(arm.transform().localRotation, 20, 1.4f);
  Seconds(0.5);
  EXPECT_NEAR(arm.transform().localRotation, 0, 1.4f) << "and back after one leg";
}

}  // namespace
