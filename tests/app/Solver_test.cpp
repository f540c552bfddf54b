// The solver on small levels of its own (tests/fixtures/solver), each showing one of its rules:
// a goal behind a hole in a wall (one small window of winning pulls), a goal boxed in (no win),
// a tunnel that ends at a teammate (only a pass and then his shot win) and a door that opens
// and shuts in front of the goal (the release time is part of the answer), a belt of dots that
// carries the ball, held still, over the wall round the goal (a carried ball is not at rest),
// and the hole again beside a switch that opens the wall (a forgiving two-throw route beats a
// narrow one-throw win).
#include "app/Solver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace app {
namespace {

SolverOptions Options() {
  SolverOptions o;
  o.contentDir = KS_CONTENT_DIR;
  o.extraContentRoots = {std::filesystem::path(KS_BINARY).parent_path() / "assets",
                         std::filesystem::path(KS_FIXTURES_DIR) / "solver"};
  // Test programs run side by side: a few cores each.
  o.workers = 4;
  return o;
}

// Each fixture level solved once for all the tests below.
const LevelSolution& Solved(const std::string& level) {
  static std::map<std::string, LevelSolution> solved;
  auto it = solved.find(level);
  if (it == solved.end()) it = solved.emplace(level, SolveLevel(level, Options())).first;
  return it->second;
}

struct Expected {
  std::string level;
  bool won;
  std::vector<ThrowResult> results;  // of the sequence, in order
  bool timed;
};

TEST(Solver, FindsTheWayEachLevelIsWonOrThatItCannotBe) {
  const std::vector<Expected> cases = {
      {"SolverGap", true, {ThrowResult::Won}, false},
      {"SolverSealed", false, {}, false},
      {"SolverTwoThrows", true, {ThrowResult::Passed, ThrowResult::Won}, false},
      {"SolverTimed", true, {ThrowResult::Won}, true},
      // The dot that catches the ball holds it still for seconds on the way to the goal: a
      // throw cut short there as a ball at rest would leave the level unsolved.
      {"SolverBelt", true, {ThrowResult::Won}, true},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.level);
    const LevelSolution& s = Solved(c.level);
    EXPECT_TRUE(s.error.empty()) << s.error;
    EXPECT_EQ(s.won, c.won);
    std::vector<ThrowResult> results;
    for (const SolvedThrow& t : s.sequence) results.push_back(t.outcome.result);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(s.timed, c.timed);
    EXPECT_GT(s.frames, 0);
    EXPECT_GT(s.candidates, 0);
    // What the table shows of it.
    const std::string table = SolutionTable({s});
    EXPECT_NE(table.find(c.level + " "), std::string::npos) << table;
    if (!c.won) {
      EXPECT_TRUE(SolutionScript(s).empty());
      continue;
    }
    // The written script wins when played from the level's start, as `kickshot --input` does.
    EXPECT_TRUE(s.verified);
    EXPECT_TRUE(ScriptWins(c.level, SolutionScript(s), Options())) << SolutionScript(s);
    EXPECT_GT(s.window, 0);
    EXPECT_GE(s.bestScore, s.sequence.back().outcome.score);
  }
}

TEST(Solver, AHoleInAWallGivesANarrowWindowAndAnOpenGoalAWideOne) {
  const LevelSolution& hole = Solved("SolverGap");
  const LevelSolution& open = Solved("SolverOpen");
  ASSERT_TRUE(hole.won && open.won);
  EXPECT_LE(hole.window, 8) << "the hole lets only a few pulls through";
  EXPECT_GE(open.window, 4 * hole.window);
  // The JSON carries the same figures.
  const nlohmann::json j = SolutionJson(hole);
  EXPECT_EQ(j["level"], "SolverGap");
  EXPECT_EQ(j["won"], true);
  EXPECT_FLOAT_EQ(j["window"].get<float>(), hole.window);
  EXPECT_EQ(j["sequence"].size(), 1u);
  EXPECT_EQ(j["script"], SolutionScript(hole));
}

TEST(Solver, ANarrowOneThrowWinGivesWayToAForgivingLongerRoute) {
  // Through the hole alone the level is won in one throw, but by a pull too fine for a finger;
  // the switch opens the wall for a second throw with room to spare.
  SolverOptions fewest = Options();
  fewest.minWindow = 0;
  const LevelSolution narrow = SolveLevel("SolverSwitchOrHole", fewest);
  ASSERT_TRUE(narrow.won);
  ASSERT_EQ(narrow.sequence.size(), 1u);
  EXPECT_LT(narrow.window, kForgivingWindow);

  const LevelSolution& s = Solved("SolverSwitchOrHole");
  ASSERT_TRUE(s.won);
  ASSERT_EQ(s.sequence.size(), 2u) << SolutionTable({s});
  EXPECT_EQ(s.sequence[0].outcome.result, ThrowResult::Missed);
  EXPECT_EQ(s.sequence[1].outcome.result, ThrowResult::Won);
  EXPECT_GE(s.window, kForgivingWindow);
  EXPECT_GT(s.window, narrow.window);
  EXPECT_TRUE(s.verified);
  EXPECT_NE(SolutionScript(s).find(" in 2 throws (window "), std::string::npos)
      << SolutionScript(s);
}

TEST(Solver, OnlyTheSequenceWinsTheTunnelLevel) {
  LevelSolution s = Solved("SolverTwoThrows");
  ASSERT_EQ(s.sequence.size(), 2u);
  // The teammate's shot thrown by the kicker, without the pass first, stays in the tunnel.
  s.sequence.erase(s.sequence.begin());
  EXPECT_FALSE(ScriptWins("SolverTwoThrows", SolutionScript(s), Options()));
}

TEST(Solver, TheDoorLevelIsWonOnlyAtItsMoment) {
  LevelSolution s = Solved("SolverTimed");
  ASSERT_EQ(s.sequence.size(), 1u);
  // The same pull let go one second later meets the door shut.
  s.sequence[0].move.release += 1.0;
  EXPECT_FALSE(ScriptWins("SolverTimed", SolutionScript(s), Options())) << SolutionScript(s);
}

TEST(Solver, AWinInALevelAtRestIsTheSameThrowWhenMadeLater) {
  // Its times count from the launcher taking input, so the same lines after a finger that rests
  // two seconds first make the same throw into a level where nothing moves.
  const LevelSolution& s = Solved("SolverGap");
  ASSERT_TRUE(s.won);
  std::string late =
      "# the finger rests 2 s first\n0 wait ready\n2 wait ready\n" + SolutionScript(s);
  EXPECT_TRUE(ScriptWins("SolverGap", late, Options())) << late;
}

TEST(Solver, Scratch) {
  const char* level = std::getenv("SOLVE_LEVEL");
  if (!level) GTEST_SKIP() << "set SOLVE_LEVEL to solve a level by hand";
  LevelSolution s = SolveLevel(level, Options());
  std::cout << SolutionTable({s});
  if (const char* out = std::getenv("SOLVE_OUT"))
    std::ofstream(out) << SolutionScript(s);
  else
    std::cout << SolutionScript(s);
}

}  // namespace
}  // namespace app
