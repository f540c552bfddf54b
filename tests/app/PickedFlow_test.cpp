// The picked-object flow played by the real binary, headless, as a player presses its scene
// objects: from the menu through a mode and a level to the complete page and on, the locked mode
// refused, the modes opened by the 20th and the last level, and the two flows' progress side by
// side in one store. The menu pages are tapped by name; the result pages, drawn by their own
// camera, are pressed where that camera shows their controls on the design screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;
using nlohmann::json;

const std::filesystem::path kSolutions = std::filesystem::path(KS_CONTENT_DIR) / "solutions";

// A tap finds the complete page's control through the page's own camera.
const std::string kContinueUp = "tap continueUp";

// A committed winning script for a level, its closing "quit" replaced by `after`, whose times
// count from the moment the winning script would have quit (by then the complete page is up).
// `lead` comes first (the presses that lead into the level), its last time given to the
// script's first wait for the launcher.
std::string WinThen(int level, const std::vector<std::pair<double, std::string>>& after,
                    const std::string& lead = "", double leadEnd = 0) {
  std::istringstream in(ReadText(kSolutions / ("Level" + std::to_string(level) + ".txt")));
  std::string line, out = lead;
  double quitAt = 0;
  bool waited = false;
  while (std::getline(in, line)) {
    if (!waited && line == "0 wait ready") {
      out += std::to_string(leadEnd) + " wait ready\n";
      waited = true;
      continue;
    }
    const size_t space = line.find(' ');
    if (space != std::string::npos && line.substr(space + 1) == "quit") {
      quitAt = std::stod(line.substr(0, space));
      continue;
    }
    out += line + "\n";
  }
  for (const auto& [seconds, event] : after)
    out += std::to_string(quitAt + seconds) + " " + event + "\n";
  return out;
}

void ExpectInOrder(const std::string& log, const std::vector<std::string>& fragments) {
  size_t from = 0;
  for (const std::string& f : fragments) {
    const size_t at = log.find(f, from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "'" << f << "' missing, or out of order, in\n" << log;
      return;
    }
    from = at + f.size();
  }
}

class PickedFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(apptest::ArtBuilt("lock_glow.png"))
        << "no generated art next to " << KS_BINARY << ": build the 'assets' target";
  }

  // One run of the binary on this test's store; returns its log.
  std::string Run(const std::string& scene, const std::string& script, double seconds,
                  const std::string& flow = "picked") {
    const std::string name = "run" + std::to_string(runs_++);
    const std::filesystem::path input = dir_.Write(name + ".txt", script);
    const std::string log = (dir_ / (name + ".log")).string();
    std::vector<std::string> args = {"--headless",
                                     "--content",
                                     KS_CONTENT_DIR,
                                     "--input",
                                     input.string(),
                                     "--log",
                                     log,
                                     "--prefs",
                                     store_.path().string(),
                                     "--seconds",
                                     std::to_string(seconds)};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    if (!flow.empty()) args.insert(args.end(), {"--flow", flow});
    const apptest::BinaryResult result = RunKickshot(args, dir_.path());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    return ReadText(log);
  }

  void SetString(const std::string& key, const std::string& value) {
    ASSERT_EQ(store_.Prefs({"set", key, value, "--string"}).exitCode, 0);
  }
  void SetInt(const std::string& key, int value) {
    ASSERT_TRUE(store_.Set(key, std::to_string(value)));
  }
  // The first `count` levels of a mode open, as playing them in this flow leaves them.
  void OpenLevels(int mode, int count) {
    for (int n = 2; n <= count; ++n)
      SetString("IsLevelLockM" + std::to_string(mode) + "L" + std::to_string(20 * (mode - 1) + n),
                "false");
  }
  std::string Stored(const std::string& key) const { return store_.Stored(key); }
  json Dump(const std::string& file) const {
    const std::filesystem::path path = dir_ / file;
    return std::filesystem::exists(path) ? json::parse(ReadText(path)) : json();
  }
  std::string DumpPath(const std::string& file) const { return (dir_ / file).string(); }

  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
  int runs_ = 0;
};

TEST_F(PickedFlow, AFreshInstallPlaysLevelOneAndGoesOnToLevelTwo) {
  const std::string script = WinThen(1,
                                     {{0.3, "dump " + DumpPath("complete.json")},
                                      {0.5, kContinueUp},
                                      {2.5, "dump " + DumpPath("next.json")},
                                      {2.6, "quit"}},
                                     "0.5 tap play\n2.5 tap level_1\n3.8 tap 1\n", 4.0);
  const std::string log = Run("", script, 40);
  ExpectInOrder(log, {"Loaded scene MenuScene", "info play", "Loaded scene ModeSelection",
                      "Should Click", "This", "Loaded scene LevelSelection", "Should Click",
                      "Loaded scene Level1", "Level Compelted", "2LEvel To unlock",
                      "falseUnlock Mode Is", "continueUp", "Loaded scene Level2"});
  EXPECT_FALSE(apptest::Has(apptest::WithoutAdNotReadyLines(log), " error ")) << log;
  EXPECT_EQ(apptest::Seen(Dump("complete.json"),
                          "LevelRig/Canvas/LevelCompletePage/AnimationA/Scores", "TextMesh.text"),
            ": 550\n: 550");
  EXPECT_EQ(apptest::Seen(Dump("next.json"), "", "scene"), "Level2");
  EXPECT_EQ(Stored("Level"), "2");
  EXPECT_EQ(Stored("ModeNo"), "1");
  EXPECT_EQ(Stored("IsLevelLockM1L2"), "false");
  EXPECT_EQ(Stored("TotalScore"), "550");
}

TEST_F(PickedFlow, ALockedModeIsRefusedWithItsLockLit) {
  // level_2 stands in the middle of the design screen, its lock over its picture.
  const std::string script =
      "0.3 dump " + DumpPath("start.json") + "\n0.5 down 640 425\n0.6 dump " +
      DumpPath("held.json") + "\n0.7 up\n0.8 dump " + DumpPath("released.json") +
      "\n2.0 tap level_3\n3.0 dump " + DumpPath("after.json") + "\n3.1 quit\n";
  const std::string log = Run("ModeSelection", script, 5);
  EXPECT_EQ(apptest::Seen(Dump("start.json"), "level_2/lock2", "active"), "true");
  EXPECT_EQ(apptest::Seen(Dump("held.json"), "level_2/lock2", "MeshRenderer.material"), "lock_glow")
      << "a press on the locked mode lights its lock";
  EXPECT_EQ(apptest::Seen(Dump("released.json"), "level_2/lock2", "MeshRenderer.material"), "lock");
  EXPECT_EQ(apptest::Seen(Dump("after.json"), "", "scene"), "ModeSelection");
  EXPECT_FALSE(apptest::Has(log, "Loaded scene LevelSelection")) << log;
  EXPECT_EQ(Stored("ModeNo"), "");
}

TEST_F(PickedFlow, TheTwentiethLevelOpensTheSecondMode) {
  SetInt("ModeNo", 1);
  SetInt("Level", 20);
  OpenLevels(1, 20);
  const std::string script = WinThen(20, {{0.5, kContinueUp},
                                          {1.5, "dump " + DumpPath("modes.json")},
                                          {2.0, "tap level_2"},
                                          {3.5, "dump " + DumpPath("levels.json")},
                                          {3.6, "quit"}});
  const std::string log = Run("Level20", script, 40);
  ExpectInOrder(log, {"Level Compelted", "21LEvel To unlock", "continueUp",
                      "Loaded scene ModeSelection", "Should Click", "Loaded scene LevelSelection"});
  EXPECT_EQ(apptest::Seen(Dump("modes.json"), "level_2/lock2", "active"), "false");
  EXPECT_EQ(apptest::Seen(Dump("modes.json"), "level_3/lock3", "active"), "true");
  // The level page of mode 2: its first level open, the next one locked.
  EXPECT_EQ(apptest::Seen(Dump("levels.json"), "1/Lock1", "active"), "false");
  EXPECT_EQ(apptest::Seen(Dump("levels.json"), "2/Lock2", "active"), "true");
  EXPECT_EQ(Stored("isMode2Lock"), "false");
  EXPECT_EQ(Stored("isMode3Lock"), "");
  EXPECT_EQ(Stored("IsLevelLockM1L21"), "false");
  EXPECT_EQ(Stored("ModeNo"), "2");
  EXPECT_EQ(Stored("Level"), "21");
}

TEST_F(PickedFlow, AButtonOfTheSecondModeStartsItsLevel) {
  SetInt("ModeNo", 2);
  SetString("isMode2Lock", "false");
  OpenLevels(2, 5);
  const std::string script = "0.5 dump " + DumpPath("levels.json") +
                             "\n1.0 tap 6\n1.5 tap 5\n2.5 dump " + DumpPath("level.json") +
                             "\n2.6 quit\n";
  const std::string log = Run("LevelSelection", script, 5);
  ExpectInOrder(
      log, {"info 6", "Its Lock", "info 5", "Should Click", "Execution", "Loaded scene Level25"});
  EXPECT_EQ(apptest::Seen(Dump("levels.json"), "5/Lock5", "active"), "false");
  EXPECT_EQ(apptest::Seen(Dump("levels.json"), "6/Lock6", "active"), "true");
  EXPECT_EQ(apptest::Seen(Dump("level.json"), "", "scene"), "Level25");
  EXPECT_EQ(Stored("Level"), "25");
}

TEST_F(PickedFlow, TheLastLevelLeadsBackToTheModes) {
  SetInt("ModeNo", 3);
  SetInt("Level", 60);
  const std::string script = WinThen(
      60,
      {{0.5, kContinueUp}, {1.5, "dump " + DumpPath("modes.json")}, {1.6, "quit"}});
  const std::string log = Run("Level60", script, 40);
  ExpectInOrder(
      log, {"Level Compelted", "61LEvel To unlock", "continueUp", "Loaded scene ModeSelection"});
  EXPECT_EQ(apptest::Seen(Dump("modes.json"), "", "scene"), "ModeSelection");
  EXPECT_EQ(apptest::Seen(Dump("modes.json"), "level_3/lock3", "active"), "false");
  EXPECT_EQ(Stored("Level"), "61");
  EXPECT_EQ(Stored("isMode2Lock"), "false");
  EXPECT_EQ(Stored("isMode3Lock"), "false");
  EXPECT_EQ(Stored("IsLevelLockM3L61"), "false");
}

TEST_F(PickedFlow, EachFlowKeepsItsOwnProgressInOneStore) {
  // The world flow wins Park level 1 from its level page's choice.
  SetInt("SelectMode", 1);
  SetInt("SelectParkLevel", 1);
  SetInt("Unlock_ParkLevels", 1);
  Run("Level1", WinThen(1, {{0.5, "quit"}}), 30, "");
  EXPECT_EQ(Stored("Unlock_ParkLevels"), "2");
  EXPECT_EQ(Stored("IsLevelLockM1L2"), "") << "the world's win opens nothing in this flow";

  // This flow's level page still shows its own second level locked.
  SetInt("ModeNo", 1);
  Run("LevelSelection", "0.5 dump " + DumpPath("levels.json") + "\n0.6 quit\n", 2);
  EXPECT_EQ(apptest::Seen(Dump("levels.json"), "2/Lock2", "active"), "true");

  // A win here opens its own key and leaves the world's keys as they were.
  SetInt("Level", 1);
  Run("Level1", WinThen(1, {{0.5, "quit"}}), 30);
  EXPECT_EQ(Stored("IsLevelLockM1L2"), "false");
  EXPECT_EQ(Stored("Level"), "2");
  EXPECT_EQ(Stored("Unlock_ParkLevels"), "2");
  EXPECT_EQ(Stored("SelectParkLevel"), "1");
  EXPECT_EQ(Stored("TotalScore"), "1100") << "the score is the one key both flows add to";
}

}  // namespace
