// Aiming as a player meets it, played by the real binary, headless: the player is told to press
// anywhere, so the winning lob of Level1 must win wherever on the screen the finger goes down, on
// the design screen and on a wide phone screen. The gesture lives in tests/fixtures/aiming as
// offsets from the press point; each run presses it at one point of a row across the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;

const std::filesystem::path kGestures = std::filesystem::path(KS_FIXTURES_DIR) / "aiming";

// The aim is under way 0.1 s into the pull; the ball has not left yet.
constexpr double kWhileAiming = 3.45;

// A gesture file with its offsets moved to the press point (x, y): "down +0 +0" becomes
// "down x y"; other lines are kept as they are.
std::string PressedAt(const std::string& gesture, int x, int y) {
  std::istringstream in(gesture);
  std::string script;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string time, event;
    if (!(words >> time >> event)) continue;
    script += time + " " + event;
    int dx = 0, dy = 0;
    if (words >> dx >> dy) script += " " + std::to_string(x + dx) + " " + std::to_string(y + dy);
    script += "\n";
  }
  return script;
}

struct PressRun {
  int x = 0;
  std::string log;
  nlohmann::json whileAiming;
};

PressRun PlayPressedAt(const std::string& gesture, const std::string& screen, int x, int y) {
  ScratchDir dir;
  std::string script = PressedAt(gesture, x, y);
  std::ostringstream dumpAt;
  dumpAt << kWhileAiming << " dump " << (dir / "aiming.json").string() << "\n";
  script += dumpAt.str();
  // The binary wants times that never decrease: put the dump among the gesture's lines.
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return std::stod(a) < std::stod(b);
  });
  std::string sorted;
  for (const std::string& line : lines) sorted += line + "\n";
  dir.Write("in.txt", sorted);
  RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--scene", "Level1", "--screen", screen,
               "--input", (dir / "in.txt").string(), "--log", (dir / "run.log").string(), "--prefs",
               (dir / "prefs.db").string(), "--seconds", "6.4"},
              dir.path());
  PressRun run;
  run.x = x;
  run.log = ReadText(dir / "run.log");
  const std::filesystem::path dump = dir / "aiming.json";
  if (std::filesystem::exists(dump)) run.whileAiming = nlohmann::json::parse(ReadText(dump));
  return run;
}

struct ScreenCase {
  const char* name;
  const char* screen;
  int width, height;
  const char* gesture;
};

class PressAnywhere : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PressAnywhere, TheWinningLobWinsFromEveryPressPointAcrossTheScreen) {
  const ScreenCase c = GetParam();
  const std::string gesture = ReadText(kGestures / c.gesture);
  ASSERT_FALSE(gesture.empty()) << c.gesture;
  // 21 press points at mid-height from near the left edge to near the right one, clear of the
  // counters and the pause button along the top.
  constexpr int kPoints = 21;
  const int margin = c.width / 32;
  std::vector<int> xs;
  for (int i = 0; i < kPoints; ++i)
    xs.push_back(margin + i * (c.width - 2 * margin) / (kPoints - 1));
  // Side by side, a few at a time: each run is a process of its own in a folder of its own.
  std::vector<PressRun> runs;
  constexpr size_t kAtOnce = 6;
  for (size_t first = 0; first < xs.size(); first += kAtOnce) {
    std::vector<std::future<PressRun>> started;
    for (size_t i = first; i < std::min(xs.size(), first + kAtOnce); ++i)
      started.push_back(
          std::async(std::launch::async, PlayPressedAt, gesture, c.screen, xs[i], c.height / 2));
    for (auto& f : started) runs.push_back(f.get());
  }
  for (const PressRun& run : runs) {
    SCOPED_TRACE("press at x = " + std::to_string(run.x) + " px");
    EXPECT_TRUE(Has(run.log, "Level Compelted")) << run.log;
    // While aiming, the kicker faces the shot and the preview is up.
    EXPECT_EQ(apptest::Seen(run.whileAiming, "LevelRig/PlayerRig/MyPlayer1", "active"), "true");
    EXPECT_EQ(apptest::Seen(run.whileAiming, "LevelRig/PlayerRig/MyPlayer2", "active"), "false");
    EXPECT_EQ(
        apptest::Seen(run.whileAiming, "LevelRig/PlayerRig/BallPoint", "BallSoccer.isPressed"),
        "true");
  }
}

TEST(Aiming, TapsWhileTheKickPlaysOutLeaveTheLobAlone) {
  const std::string gesture = ReadText(kGestures / "Level1_lob_then_quick_taps.txt");
  ASSERT_FALSE(gesture.empty());
  const PressRun run = PlayPressedAt(gesture, "1280x800", 500, 400);
  EXPECT_TRUE(Has(run.log, "Level Compelted")) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    Aiming, PressAnywhere,
    ::testing::Values(ScreenCase{"DesignScreen", "1280x800", 1280, 800, "Level1_lob_1280x800.txt"},
                      ScreenCase{"WidePhone", "2400x1080", 2400, 1080, "Level1_lob_2400x1080.txt"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

}  // namespace
