// The demo in a real window on a virtual X screen: the same binary and frame loop a player
// gets, with real SDL window events and real time. A script taps Drop!, the chain plays out and
// the screenshot, read back from the window, shows the park.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/app/BinaryRun.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Has;
using apptest::Picture;
using apptest::ReadText;
using apptest::Rgb;
using apptest::ScratchDir;

TEST(WindowRun, TheDemoPlaysInARealWindowAndTheButtonWorks) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir dir;
  dir.Write("visit.txt",
            "1.5 tap DropButton\n4.0 screenshot " + (dir / "window.png").string() + "\n4.1 quit\n");
  const apptest::BinaryResult run = apptest::RunKickshotInWindow(
      {"--content", KS_CONTENT_DIR, "--scene", "Demo", "--input", (dir / "visit.txt").string(),
       "--log", (dir / "run.log").string(), "--log-level", "debug", "--prefs",
       (dir / "progress.db").string()},
      dir.path(), "1280x800", 0, 60);
  ASSERT_EQ(run.exitCode, 0) << run.out;

  const std::string log = ReadText(dir / "run.log");
  EXPECT_TRUE(Has(log, "screen 1280x800, window")) << log;
  EXPECT_TRUE(Has(log, "Trigger Cutter fired")) << log;
  EXPECT_TRUE(Has(log, "Trigger Goal entered by GoldBall")) << log;
  EXPECT_TRUE(Has(log, "window run ended")) << log;

  Picture shot(dir / "window.png");
  ASSERT_EQ(shot.width(), 1280) << IMG_GetError();
  ASSERT_EQ(shot.height(), 800);
  Rgb sky = shot.At(100, 10);
  EXPECT_GT(sky.b, sky.r + 60) << "blue sky at the top left";
  Rgb earth = shot.At(640, 790);
  EXPECT_GT(earth.r, earth.b + 30) << "brown earth along the bottom";
  Rgb button = shot.At(1015, 100);
  EXPECT_GT(button.g, std::max(button.r, button.b) + 40) << "the green Drop! button, top right";
}

}  // namespace
