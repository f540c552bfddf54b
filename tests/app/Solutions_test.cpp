// Every level of the build list has a committed winning script in content/solutions
// (written by `kickshot solve`), and the real binary, headless, still wins the level with it
// within the level's throws, in both front ends: each level is one file that both flows play,
// each inside its own flow's rig. A layout or a throw count that drifts into a level the script
// no longer wins, or a flow whose rig plays a level differently, fails here. The replays run side
// by side, each a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Solver.h"
#include "tests/app/BinaryRun.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::ScratchDir;

const std::filesystem::path kSolutions = std::filesystem::path(KS_CONTENT_DIR) / "solutions";

struct Replay {
  std::string flow;
  std::string level;
  bool hasScript = false;
  apptest::BinaryResult result;
  std::string log;
};

std::unique_ptr<Replay> Play(const std::string& flow, const std::string& level) {
  auto r = std::make_unique<Replay>();
  r->flow = flow;
  r->level = level;
  const std::filesystem::path script = kSolutions / (level + ".txt");
  r->hasScript = std::filesystem::exists(script);
  if (!r->hasScript) return r;
  ScratchDir dir;
  // The script ends the run itself a little after the complete page opens; the length only
  // keeps a script that no longer wins from running on.
  r->result =
      apptest::RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--flow", flow, "--scene",
                            level, "--input", script.string(), "--log", (dir / "run.log").string(),
                            "--prefs", (dir / "prefs.db").string(), "--seconds", "120"},
                           dir.path());
  r->log = ReadText(dir / "run.log");
  return r;
}

// Replays every level of the list in the flow, side by side, as many at once as there are cores:
// every replay draws its frames offscreen, and all of them at once would only crowd the
// machine's memory.
void ExpectEveryLevelWon(const std::string& flow, const std::vector<std::string>& levels) {
  std::vector<std::unique_ptr<Replay>> replays(levels.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> players;
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < std::min<size_t>(cores, levels.size()); ++t)
    players.emplace_back([&] {
      for (size_t i = next++; i < levels.size(); i = next++) replays[i] = Play(flow, levels[i]);
    });
  for (std::thread& t : players) t.join();
  for (std::unique_ptr<Replay>& r : replays) {
    SCOPED_TRACE(r->level + " in the " + r->flow + " flow");
    ASSERT_TRUE(r->hasScript) << "no winning script " << (kSolutions / (r->level + ".txt"))
                              << "; write one with: kickshot solve " << r->level;
    EXPECT_EQ(r->result.exitCode, 0) << r->result.err;
    // The goal ends a throw before its clean-up could spend it, and once the last throw is
    // spent no ball is left to score: a goal in the log is a win within the level's throws.
    // The goal net says so in both flows, whichever result page the flow then opens.
    EXPECT_TRUE(Has(r->log, "Level Compelted")) << r->log;
  }
}

TEST(Solutions, EveryLevelOfTheBuildListIsWonByItsCommittedScript) {
  const std::vector<std::string> levels = app::BuildListLevels(KS_CONTENT_DIR);
  ASSERT_FALSE(levels.empty());
  ExpectEveryLevelWon("world", levels);
}

// The same scripts in the picked-object flow: its rig around the same level files, its own
// result pages after the goal.
TEST(Solutions, EveryLevelIsWonByTheSameScriptInThePickedFlow) {
  const std::vector<std::string> levels =
      app::BuildListLevels(std::filesystem::path(KS_CONTENT_DIR) / "flows" / "picked");
  // The picked flow lists the world flow's levels, in order: no level is one flow's only.
  EXPECT_EQ(levels, app::BuildListLevels(KS_CONTENT_DIR));
  ASSERT_FALSE(levels.empty());
  ExpectEveryLevelWon("picked", levels);
}

TEST(Solutions, SolveWritesAScriptTheBinaryReplaysToTheSameWin) {
  ScratchDir dir;
  const apptest::BinaryResult solved = apptest::RunKickshot(
      {"solve", "Level1", "--content", KS_CONTENT_DIR, "--workers", "4", "--json",
       (dir / "level1.json").string(), "--write", (dir / "level1.txt").string()},
      dir.path());
  ASSERT_EQ(solved.exitCode, 0) << solved.out << solved.err;
  EXPECT_TRUE(Has(solved.out, "Level1     yes")) << solved.out;
  const nlohmann::json j = nlohmann::json::parse(ReadText(dir / "level1.json"));
  EXPECT_EQ(j["won"], true);
  EXPECT_EQ(j["verified"], true);
  EXPECT_GT(j["window"].get<double>(), 0);
  EXPECT_GT(j["frames"].get<int64_t>(), 0);
  EXPECT_EQ(j["script"], ReadText(dir / "level1.txt"));

  const apptest::BinaryResult replay = apptest::RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--scene", "Level1", "--input",
       (dir / "level1.txt").string(), "--log", (dir / "run.log").string(), "--prefs",
       (dir / "prefs.db").string(), "--seconds", "60"},
      dir.path());
  EXPECT_EQ(replay.exitCode, 0);
  EXPECT_TRUE(Has(ReadText(dir / "run.log"), "Level Compelted"));

  const apptest::BinaryResult missing =
      apptest::RunKickshot({"solve", "Level99", "--content", KS_CONTENT_DIR}, dir.path());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(Has(missing.err, "no level 'Level99'")) << missing.err;
}

}  // namespace
