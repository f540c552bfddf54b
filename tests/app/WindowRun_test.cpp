// The demo in a real window on a virtual X screen: the same binary and frame loop a player
// gets, with real SDL window events and real time. A script taps Drop!, the chain plays out and
// the screenshot, read back from the window, shows the park.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/app/BinaryRun.h"

namespace {

using apptest::ReadText;
using apptest::ScratchDir;
using apptest::ShellQuoted;

bool Has(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The colour of one pixel of a PNG, top-left origin; nothing read when the file is not a picture.
struct Shot {
  int width = 0, height = 0;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};

  explicit Shot(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()),
                                                                    SDL_FreeSurface);
    if (!loaded) return;
    surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (surface) width = surface->w, height = surface->h;
  }
  Rgb At(int x, int y) const {
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + 4 * x;
    return {p[0], p[1], p[2]};
  }
};

TEST(WindowRun, TheDemoPlaysInARealWindowAndTheButtonWorks) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir dir;
  dir.Write("visit.txt",
            "1.5 tap DropButton\n4.0 screenshot " + (dir / "window.png").string() + "\n4.1 quit\n");
  // The window path: no offscreen driver inherited from the test environment; silent audio and
  // the software renderer, so the pixels are the same as headless ones. `timeout` keeps a window
  // that never quits from holding the test run.
  std::string command =
      "cd " + ShellQuoted(dir.path().string()) +
      " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software"
      " timeout 60 xvfb-run -a -s '-screen 0 1280x800x24' " +
      ShellQuoted(KS_BINARY) + " --content " + ShellQuoted(KS_CONTENT_DIR) +
      " --scene Demo --input " + ShellQuoted((dir / "visit.txt").string()) + " --log " +
      ShellQuoted((dir / "run.log").string()) + " >" + ShellQuoted((dir / "out.txt").string()) +
      " 2>&1 </dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n"
                                                             << ReadText(dir / "out.txt");

  const std::string log = ReadText(dir / "run.log");
  EXPECT_TRUE(Has(log, "screen 1280x800, window")) << log;
  EXPECT_TRUE(Has(log, "Trigger Cutter fired")) << log;
  EXPECT_TRUE(Has(log, "Trigger Goal entered by GoldBall")) << log;
  EXPECT_TRUE(Has(log, "window run ended")) << log;

  Shot shot(dir / "window.png");
  ASSERT_EQ(shot.width, 1280) << IMG_GetError();
  ASSERT_EQ(shot.height, 800);
  Rgb sky = shot.At(100, 10);
  EXPECT_GT(sky.b, sky.r + 60) << "blue sky at the top left";
  Rgb earth = shot.At(640, 790);
  EXPECT_GT(earth.r, earth.b + 30) << "brown earth along the bottom";
  Rgb button = shot.At(1015, 100);
  EXPECT_GT(button.g, std::max(button.r, button.b) + 40) << "the green Drop! button, top right";
}

}  // namespace
