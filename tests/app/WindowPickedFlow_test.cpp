// The picked-object flow in a real window on a virtual X screen: the player taps the menu's play,
// the first mode and level 1, wins it with one lob, and the flow's complete page, drawn by its own
// camera, comes up over the dimmed level with its three controls. The run is the binary a player
// gets, with its window, real frame times and the pictures read back from that window, on a
// fresh store. Its virtual screens are numbered from 360, apart from the other window tests'.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Picture;
using apptest::ReadText;
using apptest::Rgb;
using apptest::ScratchDir;

// The cream fill of the game's panels, loosely, so that small redraws of the art still pass.
bool IsCream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 170 && c.r >= c.b; }
// The amber of the round controls.
bool IsAmber(Rgb c) { return c.r > 200 && c.g > 120 && c.g < 220 && c.b < 110; }

std::string RgbText(Rgb c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

class WindowPickedFlow : public testing::Test {
 protected:
  // Taps by name through the menu pages (their camera is the main one), waits for the launcher,
  // and plays Level1's lob with its steps 0.3 s apart so a slow window frame never folds two.
  std::string Script() const {
    return "0.5 tap play\n"
           "2.5 tap level_1\n"
           "3.8 tap 1\n"
           "4.0 wait ready\n"
           "0 screenshot " +
           (dir_ / "level.png").string() +
           "\n"
           "0.3 down 500 400\n"
           "0.6 move 494 400\n"
           "0.9 move 482 412\n"
           "1.2 up\n"
           "8.5 screenshot " +
           (dir_ / "complete.png").string() +
           "\n"
           "8.7 quit\n";
  }

  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
};

TEST_F(WindowPickedFlow, TappingIntoLevel1AndScoringOpensTheFlowsCompletePage) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ASSERT_TRUE(apptest::ArtBuilt("lock_glow.png")) << "build the 'assets' target";
  const std::filesystem::path script = dir_.Write("script.txt", Script());
  const apptest::BinaryResult run = apptest::RunKickshotInWindow(
      {"--content", KS_CONTENT_DIR, "--flow", "picked", "--prefs", store_.path().string(),
       "--input", script.string(), "--log", (dir_ / "run.log").string()},
      dir_.path(), "1280x800", 360, 90);
  ASSERT_EQ(run.exitCode, 0) << run.out;

  const std::string log = ReadText(dir_ / "run.log");
  const size_t menu = log.find("Loaded scene MenuScene");
  const size_t level = log.find("Loaded scene Level1");
  const size_t goal = log.find("Level Compelted");
  const size_t page = log.find("2LEvel To unlock");
  ASSERT_NE(menu, std::string::npos) << log;
  ASSERT_NE(level, std::string::npos) << log;
  ASSERT_NE(goal, std::string::npos) << log;
  ASSERT_NE(page, std::string::npos) << log;
  EXPECT_LT(menu, level);
  EXPECT_LT(level, goal);
  EXPECT_LT(goal, page);
  EXPECT_EQ(apptest::WithoutAdNotReadyLines(log).find(" error "), std::string::npos) << log;
  EXPECT_EQ(store_.Stored("Level"), "2");
  EXPECT_EQ(store_.Stored("IsLevelLockM1L2"), "false");

  Picture before(dir_ / "level.png"), complete(dir_ / "complete.png");
  ASSERT_EQ(before.width(), 1280) << IMG_GetError();
  ASSERT_EQ(complete.width(), 1280) << IMG_GetError();
  ASSERT_EQ(complete.height(), 800);

  // The board stands in the middle: points inside it, clear of its stars and lines, are its
  // cream fill now and were the open level before.
  struct Spot {
    const char* what;
    int x, y;
  };
  for (const Spot& s : std::vector<Spot>{{"upper left", 360, 250},
                                         {"upper right", 920, 250},
                                         {"lower left", 360, 540},
                                         {"lower right", 920, 540}}) {
    SCOPED_TRACE(std::string("board, ") + s.what);
    EXPECT_TRUE(IsCream(complete.At(s.x, s.y))) << "rgb " << RgbText(complete.At(s.x, s.y));
    EXPECT_FALSE(IsCream(before.At(s.x, s.y))) << "rgb " << RgbText(before.At(s.x, s.y));
  }
  // Its three controls along the board's lower edge, where the page's camera puts them.
  for (const Spot& s :
       std::vector<Spot>{{"levelUp", 440, 690}, {"retryUp", 640, 690}, {"continueUp", 840, 700}}) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(IsAmber(complete.At(s.x, s.y))) << "rgb " << RgbText(complete.At(s.x, s.y));
  }
  // Either side of the board the level still shows, dimmed by the page's veil.
  for (int x0 : {0, 1040}) {
    const double was = before.MeanBrightness(x0, 250, x0 + 240, 560);
    const double now = complete.MeanBrightness(x0, 250, x0 + 240, 560);
    EXPECT_LT(now, 0.75 * was) << "from x " << x0 << ": " << was << " -> " << now;
    EXPECT_GT(now, 0.2 * was) << "from x " << x0 << ": " << was << " -> " << now;
  }
}

}  // namespace
