/*
 * Sets the static screen size and keep-awake flag and reads them back, with resets that show the
 * defaults.
 */
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

TEST(Screen, SizeAndWakefulnessAreHeldForTheGame) {
  StaticState::ResetAll();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 800);
  Screen::SetSize(1024, 768);
  Screen::SetSize(0, 600);  // ignored, with a warning
  EXPECT_EQ(Screen::width(), 1024);
  // Still 768, not 600: one bad dimension drops the whole size.
  EXPECT_EQ(Screen::height(), 768);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Ignored a screen size of 0 x 600"));
  Screen::KeepScreenAwake(true);
  EXPECT_TRUE(Screen::keepsAwake());
  StaticState::ResetAll();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_FALSE(Screen::keepsAwake());
}

}  // namespace
}  // namespace engine
