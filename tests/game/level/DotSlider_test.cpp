/*
 * Checks the belt of dots a slider feeds: dots appear at the slider's position at a steady pace
 * while it is active, and each goes after a set time, so their number levels off.
 */
#include "game/level/DotSlider.h"

#include <gtest/gtest.h>

#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Object;

class DotSliderTest : public launchertest::LauncherTest {
 protected:
  Object& Slider() {
    Object& slider = world().CreateObject("Slider");
    slider.transform().SetPosition({-5, 3, 0});
    slider.AddComponent<game::DotSlider>();
    return slider;
  }
};

TEST_F(DotSliderTest, SpawnsADotAtItsPlaceEveryQuarterSecondWhileActive) {
  Object& slider = Slider();
  Frames(2);  // starts, then the first dot a frame later
  std::vector<Object*> dots = Named("dot(Clone)");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->transform().position(), slider.transform().position());
  // Each round waits a frame and then a quarter second: 16 frames at 60 a second.
  Frames(16 * 4);
  EXPECT_EQ(Named("dot(Clone)").size(), 5u);
  slider.SetActive(false);
  Seconds(1);
  EXPECT_EQ(Named("dot(Clone)").size(), 5u) << "an inactive slider spawns nothing";
}

TEST_F(DotSliderTest, DotsGoAfterTheirTimeSoTheBeltHoldsAFixedNumber) {
  Slider();
  Frames(2);
  engine::Handle<Object> first = Named("dot(Clone)").front();
  Seconds(4.3);
  EXPECT_TRUE(first);
  Seconds(0.1);
  EXPECT_FALSE(first);
  const size_t onBelt = Named("dot(Clone)").size();
  Seconds(2);
  // A dot lasts between 4.3 and 4.4 seconds and a new one comes every 16 frames, about 0.27
  // seconds, so some 16 are alive at once. The count may differ by one depending on where in a
  // round it is taken.
  EXPECT_NEAR(static_cast<double>(Named("dot(Clone)").size()), static_cast<double>(onBelt), 1);
}

}  // namespace
