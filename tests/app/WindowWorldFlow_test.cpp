// A first visit played in a real window on a virtual X screen: the player clicks from the main
// menu through the world selection and the Park page into Level1, wins it with one lob, and the
// complete page opens over the level. The run is the binary a player gets, with its window, real
// frame times and the pictures read back from that window; the store is a fresh one.
// Its virtual screens are numbered from 340, apart from the other window tests', so they can run
// side by side.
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

const std::filesystem::path kScript =
    std::filesystem::path(KS_FIXTURES_DIR) / "window" / "menu_to_level1_win.txt";

// The cream fill of the game's panels, loosely, so that small redraws of the art still pass.
bool IsCream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 170 && c.r >= c.b; }

std::string RgbText(Rgb c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

class WindowWorldFlow : public testing::Test {
 protected:
  // Plays the script in a 1280 x 800 window on a fresh store.
  apptest::BinaryResult PlayInWindow() const {
    return apptest::RunKickshotInWindow(
        {"--content", KS_CONTENT_DIR, "--scene", "MenuScene", "--prefs", store_.path().string(),
         "--input", kScript.string(), "--log", (dir_ / "run.log").string(), "--log-level", "debug"},
        dir_.path(), "1280x800", 340, 90);
  }

  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
};

TEST_F(WindowWorldFlow, ClickingIntoLevel1AndScoringOpensTheCompletePageOverTheLevel) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ASSERT_TRUE(apptest::ArtBuilt("level_button.png")) << "build the 'assets' target";
  const apptest::BinaryResult run = PlayInWindow();
  ASSERT_EQ(run.exitCode, 0) << run.out;

  // The road in the log: a window run, the clicks reach the level, the lob scores, and nothing
  // on the way is refused or fails.
  const std::string log = ReadText(dir_ / "run.log");
  size_t window = log.find("screen 1280x800, window");
  size_t loaded = log.find("Loaded scene Level1");
  size_t goal = log.find("Level Compelted");
  EXPECT_NE(window, std::string::npos) << log;
  ASSERT_NE(loaded, std::string::npos) << log;
  ASSERT_NE(goal, std::string::npos) << log;
  EXPECT_LT(loaded, goal) << log;
  EXPECT_NE(log.find("window run ended"), std::string::npos) << log;
  for (const char* absent : {" error ", "is locked"})
    EXPECT_EQ(log.find(absent), std::string::npos) << "'" << absent << "' in\n" << log;

  // The store after the win: the Park's first level was the one played, and the second is open.
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"SelectMode", "1"}, {"SelectParkLevel", "1"}, {"Unlock_ParkLevels", "2"}};
  for (const auto& [key, value] : stored) EXPECT_EQ(store_.Stored(key), value) << key;
  EXPECT_EQ(store_.Stored("TotalScore"), store_.Stored("Score"))
      << "a first win's total is its own score";

  Picture level(dir_ / "level.png"), complete(dir_ / "complete.png");
  ASSERT_EQ(level.width(), 1280) << IMG_GetError();
  ASSERT_EQ(complete.width(), 1280) << IMG_GetError();
  ASSERT_EQ(complete.height(), 800);

  // The panel stands in the middle: points just inside its left and right edges, above and
  // below its middle, are its cream fill now and were the open level before.
  struct Spot {
    const char* what;
    int x, y;
  };
  const std::vector<Spot> panel = {{"upper left", 360, 300},
                                   {"upper right", 920, 300},
                                   {"lower left", 360, 520},
                                   {"lower right", 920, 520}};
  for (const Spot& s : panel) {
    SCOPED_TRACE(std::string("panel, ") + s.what);
    EXPECT_TRUE(IsCream(complete.At(s.x, s.y))) << "rgb " << RgbText(complete.At(s.x, s.y));
    EXPECT_FALSE(IsCream(level.At(s.x, s.y))) << "rgb " << RgbText(level.At(s.x, s.y));
  }

  // Either side of the panel the level still shows, dimmed by the page's overlay: clearly
  // darker than the same strip before the goal, yet not blacked out.
  struct Strip {
    const char* what;
    int x0, x1;
  };
  const std::vector<Strip> sides = {{"left of the panel", 0, 240},
                                    {"right of the panel", 1040, 1280}};
  for (const Strip& s : sides) {
    SCOPED_TRACE(s.what);
    double before = level.MeanBrightness(s.x0, 250, s.x1, 700);
    double after = complete.MeanBrightness(s.x0, 250, s.x1, 700);
    EXPECT_LT(after, 0.75 * before) << "brightness " << before << " -> " << after;
    EXPECT_GT(after, 0.25 * before) << "brightness " << before << " -> " << after;
  }
}

}  // namespace
