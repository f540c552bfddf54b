// A first visit played in a real window on a virtual X screen: the player clicks from the main
// menu through the world selection and the Park page into Level1, wins it with one lob, and the
// complete page opens over the level. The run is the binary a player gets, with its window, real
// frame times and the pictures read back from that window; the store is a fresh one.
// It is played twice: once with the script's pointer pushed onto SDL's queue (exact pixels and
// screenshots at set times), and once by the X server's own mouse, moved by xdotool as a person's
// hand moves it, each step waiting for the game to show it took the one before.
// The queue run's virtual screens are numbered from 340, apart from the other window tests', so
// they can run side by side; the mouse run's screen picks a free number itself.
#include <gtest/gtest.h>

#include <csignal>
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
  const std::string gameLog = apptest::WithoutAdNotReadyLines(log);
  for (const char* absent : {" error ", "is locked"})
    EXPECT_EQ(gameLog.find(absent), std::string::npos) << "'" << absent << "' in\n" << log;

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

namespace {

// The X mouse on the game's window, as xdotool moves it. Points are the window's pixels.
class Mouse {
 public:
  Mouse(const apptest::VirtualScreen& screen, std::string window)
      : screen_(screen), window_(std::move(window)) {}

  // A press and a release a tenth of a second apart, as a finger taps: the game sees the press
  // on one frame and the release on a later one.
  bool Click(int x, int y) const {
    return Do("mousemove --window " + window_ + " " + Point(x, y) +
              " mousedown 1 sleep 0.1 mouseup 1");
  }
  // Level1's winning pull (tests/fixtures/levels/Level1_win.txt): press, 6 px to start the aim,
  // back and down, release; each step 0.3 s after the one before, so no slow frame folds two.
  bool WinningPull() const {
    const std::string to = "mousemove --window " + window_ + " ";
    return Do(to + Point(500, 400) + " mousedown 1 sleep 0.3 " + to + Point(494, 400) +
              " sleep 0.3 " + to + Point(482, 412) + " sleep 0.3 mouseup 1");
  }

 private:
  static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
  bool Do(const std::string& steps) const { return screen_.Run("xdotool " + steps) == 0; }

  const apptest::VirtualScreen& screen_;
  std::string window_;
};

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++n;
  return n;
}

TEST_F(WindowWorldFlow, ThePlayersOwnMouseClicksIntoLevel1AndWinsIt) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb is not installed";
  if (!apptest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/bootstrap)";
  ASSERT_TRUE(apptest::ArtBuilt("level_button.png")) << "build the 'assets' target";
  apptest::VirtualScreen screen("1280x800", dir_.path());
  ASSERT_TRUE(screen.ok()) << ReadText(dir_ / "xvfb-err.txt");
  const std::filesystem::path logFile = dir_ / "run.log";
  auto run = apptest::StartKickshot(
      {"--content", KS_CONTENT_DIR, "--scene", "MenuScene", "--prefs", store_.path().string(),
       "--log", logFile.string(), "--log-level", "debug"},
      dir_.path(), screen.WindowEnv());
  ASSERT_TRUE(run->started());
  auto log = [&] { return ReadText(logFile); };

  // The window the game opened (the screen has no other).
  std::string window =
      screen.Output("timeout 30 xdotool search --sync --onlyvisible --name Kickshot");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << log() << run->err();
  const Mouse mouse(screen, window);
  // The menu's first frame still shows the pages its Start hides: a click that the X server
  // delivers before that frame (a slow build) lands on them. Clicks begin once frames have run.
  ASSERT_TRUE(apptest::WaitForText(logFile, "Mobile Ads SDK initialization finished", 30)) << log();

  // Each button is clicked until the game says it was: a click that lands while a page is still
  // growing in is not taken, and is simply made again. A short pause after the click is taken
  // lets the next page begin to open before the next click.
  struct Step {
    const char* button;
    int x, y;
  };
  const std::vector<Step> road = {
      {"PlayBtn", 640, 437}, {"ParkBtn", 300, 440}, {"ParkLevel1", 300, 337}};
  for (const Step& step : road) {
    SCOPED_TRACE(step.button);
    const std::string taken = std::string("button \"") + step.button + "\" clicked";
    bool clicked = false;
    for (int attempt = 0; attempt < 10 && !clicked; ++attempt) {
      ASSERT_TRUE(mouse.Click(step.x, step.y));
      clicked = apptest::WaitForText(logFile, taken, 3);
    }
    ASSERT_TRUE(clicked) << log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(apptest::WaitForText(logFile, "Loaded scene Level1", 30)) << log();

  // The first level of a run takes no aim during its opening pan (3 s of game time). The pull
  // comes after it; a pull that was still too early throws nothing (no kick is played) and is
  // made again.
  // A real mouse on a busy machine can still miss: the frames sample the pull where the X server
  // has got to, so a throw that misses is followed by another, as a player would, while the
  // level has throws left.
  int kicks = 0;
  bool won = false;
  for (int throwNo = 0; throwNo < 3 && !won; ++throwNo) {
    bool kicked = false;
    for (int attempt = 0; attempt < 4 && !kicked; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 3500 : 1000));
      ASSERT_TRUE(mouse.WinningPull());
      // The kicker's kick has played.
      kicked = apptest::WaitUntil([&] { return Count(log(), "Completed") > kicks; }, 3);
    }
    ASSERT_TRUE(kicked) << log();
    ++kicks;
    // A miss is cleared 6 s of game time after the kick, and the launcher re-arms after that.
    won = apptest::WaitForText(logFile, "Level Compelted", 15);
  }
  ASSERT_TRUE(won) << log();
  EXPECT_TRUE(apptest::WaitUntil([&] { return store_.Stored("Unlock_ParkLevels") == "2"; }, 30));

  // The player leaves; the run ends as a stopped one, and the store holds the win.
  ASSERT_TRUE(run->Signal(SIGTERM));
  const std::optional<int> code = run->WaitForExit(30);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 128 + SIGTERM) << run->err();

  const std::string text = log();
  EXPECT_TRUE(apptest::Has(text, "screen 1280x800, window")) << text;
  // Every click reached the button it was aimed at, and nothing else was pressed.
  EXPECT_EQ(Count(text, " clicked"), 3) << text;
  EXPECT_EQ(Count(text, "Completed"), kicks) << "one kick a throw\n" << text;
  for (const char* absent : {" error ", "is locked"})
    EXPECT_EQ(text.find(absent), std::string::npos) << "'" << absent << "' in\n" << text;
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"SelectMode", "1"}, {"SelectParkLevel", "1"}, {"Unlock_ParkLevels", "2"}};
  for (const auto& [key, value] : stored) EXPECT_EQ(store_.Stored(key), value) << key;
  EXPECT_EQ(store_.Stored("TotalScore"), store_.Stored("Score"));
}

}  // namespace
