#pragma once
// `kickshot solve`: proves a level can be won by searching the moves a player can make, and
// writes the win down as an input script that replays it.
//
// A move is what a finger does: where the press lands, the pull from where the aim starts, and
// when the finger lets go, counted from the moment the launcher takes input. Throws are searched
// one after the other: every candidate of a throw starts from the exact state the throws before
// it left (the level played from its start, headless, with the fixed frame time and seed), first
// on a coarse grid of pulls, then finer around what it found. A throw that does not win but
// passes to a teammate or changes the level is carried on to the next throw, best first. The
// fewest throws win unless their window is too narrow for a finger (SolverOptions::minWindow):
// then longer sequences, up to the level's throws, are looked at too and the most forgiving kept.
//
// Nothing is drawn and no sound is played. The search runs in worker processes, one per core,
// kept for the whole run: each holds a level loaded and played up to the throw being searched,
// and a candidate is played in a copy of that process (fork), so it costs only its own frames;
// it stops as soon as the ball is at rest, gone, or in the net. Several levels are searched at
// once over the one pool, so a level's last few candidates never leave workers waiting. A copy
// costs some milliseconds of the system's time, so the coarse grid is tried every other cell
// first, in rounds that stop once a forgiving win is measured and nothing unseen could be wider,
// and filled in only around wins and passes.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/common/Flow.h"

namespace app {

/// The design screen the pulls are measured on.
inline constexpr int kSolverScreenWidth = 1280, kSolverScreenHeight = 800;

struct SolverMove {
  engine::Vec2 press{500, 400};  // top-left pixels where the finger goes down
  engine::Vec2 drag;             // the pull from where the aim starts, top-left pixels
  double release = 0.35;         // seconds from the launcher taking input to the finger lifting
  bool turn = false;             // the shot goes behind the figure shown: swap it round first
};

enum class ThrowResult : int { Won, Passed, Missed, Failed, Stuck };

/// What one throw did.
struct ThrowOutcome {
  ThrowResult result = ThrowResult::Stuck;
  int score = 0;           // the level's points after the throw
  int throwsLeft = 0;      // after the throw
  float closest = 1e9f;    // closest the ball came to the goal, world units
  double wonAt = 0;        // a win: seconds from the launcher taking input to the goal
  bool facesRight = true;  // the figure shown afterwards (for the next throw's gesture)
  bool changed = false;    // something solid in the level moved, broke, came or went
  int64_t frames = 0;      // frames simulated for it
};

/// A one-throw win narrower than this, in drag pixels at 1280 x 800, is too fine for a finger
/// on a phone: the solver then looks at longer sequences too and commits the most forgiving.
inline constexpr float kForgivingWindow = 10;

struct SolverOptions {
  std::filesystem::path contentDir;
  std::vector<std::filesystem::path> extraContentRoots;  // generated assets, fixture levels
  int workers = 0;                                       // 0: one per core
  float step = 2;                                        // coarse grid spacing, drag pixels
  float minDx = -60, maxDx = 60, minDy = -12, maxDy = 60;
  int carried = 3;      // non-winning throws carried on to a next throw
  int extraThrows = 2;  // passes (free throws) a sequence may add beyond the level's throws
  uint64_t seed = 1;
  float minWindow = kForgivingWindow;  // a sequence this forgiving ends the search
  game::Flow flow = game::Flow::World;  // the front end whose rigs the levels are played in
};

/// One throw of a solution, with the window its grid showed around it.
struct SolvedThrow {
  SolverMove move;
  ThrowOutcome outcome;
  float window = 0;  // drag pixels; 0 for a throw that only sets the next one up
};

struct LevelSolution {
  std::string level;
  bool won = false;
  std::string error;   // the level could not be played at all
  int throws = 0;      // the level's throws
  bool timed = false;  // something in the level moves by itself
  std::vector<SolvedThrow> sequence;
  float window = 0;        // the narrowest window of the sequence, drag pixels
  int bestScore = 0;       // the best score of any win found
  int64_t frames = 0;      // frames simulated in all
  int64_t candidates = 0;  // throws tried
  double seconds = 0;      // wall time, from the level's search starting to its end
  double cpuSeconds = 0;   // processor time of the worker processes spent on it
  bool verified = false;   // the written script won when played from the start
};

/// Solves one level scene.
LevelSolution SolveLevel(const std::string& level, const SolverOptions& options);
/// Solves the levels in one pool of workers, several at a time; the solutions in their order.
std::vector<LevelSolution> SolveLevels(const std::vector<std::string>& levels,
                                       const SolverOptions& options);

/// The level scenes of the build list ("Level" and a number), in its order.
std::vector<std::string> BuildListLevels(const std::filesystem::path& contentDir);

/// The input script of a solution (empty when it was not won).
std::string SolutionScript(const LevelSolution& solution);
/// The solution as JSON.
nlohmann::json SolutionJson(const LevelSolution& solution);
/// One line per level.
std::string SolutionTable(const std::vector<LevelSolution>& solutions);

/// Plays the script from the start of the level in a fresh process, drawing nothing, and tells
/// whether the level was won.
bool ScriptWins(const std::string& level, const std::string& script, const SolverOptions& options);

}  // namespace app
