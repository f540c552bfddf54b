// A first visit played in a real window on a virtual X screen: the player clicks from the main
// menu through the world selection and the Park page into Level1, wins it with one lob, and the
// complete page opens over the level. The run is the binary a player gets, with its window, real
// frame times and the pictures read back from that window; the store is a fresh one.
// Its virtual screens are numbered from 340, apart from the other window tests', so they can run
// side by side.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"

namespace {

using apptest::ReadText;
using apptest::ScratchDir;
using apptest::ShellQuoted;

const std::filesystem::path kScript =
    std::filesystem::path(KS_FIXTURES_DIR) / "window" / "menu_to_level1_win.txt";

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool AssetsBuilt() {
  return std::filesystem::exists(std::filesystem::path(KS_BINARY).parent_path() / "assets" /
                                 "sprites" / "level_button.png");
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return (r + g + b) / 3; }
};

// A screenshot as RGBA pixels, top-left origin; width 0 when the file is not a picture.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()),
                                                                    SDL_FreeSurface);
    if (loaded) surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + 4 * x;
    return {p[0], p[1], p[2]};
  }
  // Mean brightness of a block: the level under it moves with the camera between two pictures,
  // so the dimming is judged over a whole strip of sky, hills and turf, not at one pixel.
  double MeanBrightness(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 4)
      for (int x = x0; x < x1; x += 4, ++n) sum += At(x, y).Brightness();
    return n ? sum / n : 0;
  }

 private:
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, SDL_FreeSurface};
};

// The cream fill of the game's panels, loosely, so that small redraws of the art still pass.
bool IsCream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 170 && c.r >= c.b; }

std::string RgbText(Rgb c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// The stored value of a key as `kickshot prefs get` prints it; empty when absent.
std::string Stored(const ScratchDir& dir, const std::filesystem::path& db, const std::string& key) {
  apptest::BinaryResult r =
      apptest::RunKickshot({"prefs", "get", key, "--prefs", db.string()}, dir.path());
  std::string value = r.exitCode == 0 ? r.out : "";
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
  return value;
}

class WindowWorldFlow : public testing::Test {
 protected:
  // Plays the script in a 1280 x 800 window. No offscreen driver is inherited from the test
  // environment; silent audio and the software renderer keep the pixels those of a headless run,
  // and `timeout` keeps a window that never quits from holding the test run.
  int PlayInWindow() {
    std::string command =
        "cd " + ShellQuoted(dir_.path().string()) +
        " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software"
        " timeout 90 xvfb-run -a -n 340 -s '-screen 0 1280x800x24' " +
        ShellQuoted(KS_BINARY) + " --content " + ShellQuoted(KS_CONTENT_DIR) +
        " --scene MenuScene --prefs " + ShellQuoted(db().string()) + " --input " +
        ShellQuoted(kScript.string()) + " --log " + ShellQuoted((dir_ / "run.log").string()) +
        " >" + ShellQuoted((dir_ / "out.txt").string()) + " 2>&1 </dev/null";
    return std::system(command.c_str());
  }
  std::filesystem::path db() const { return dir_ / "progress.db"; }

  ScratchDir dir_;
};

TEST_F(WindowWorldFlow, ClickingIntoLevel1AndScoringOpensTheCompletePageOverTheLevel) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ASSERT_TRUE(AssetsBuilt()) << "build the 'assets' target";
  int status = PlayInWindow();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n"
                                                             << ReadText(dir_ / "out.txt");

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
  for (const auto& [key, value] : stored) EXPECT_EQ(Stored(dir_, db(), key), value) << key;
  EXPECT_EQ(Stored(dir_, db(), "TotalScore"), Stored(dir_, db(), "Score"))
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
