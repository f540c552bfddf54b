/*
 * Decodes a replay code into a shot record, plays that record on its level through a Runner, and
 * turns the outcome into an exit status and one line of text. Checks that need no world come
 * first; the content hash and the session's own refusal wait for the loaded scene. The two
 * callbacks given to the runner share the refusal text and the score with the code after Run,
 * which gives the verdict.
 */
#include "app/ReplayCommand.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "app/Registration.h"
#include "app/Runner.h"
#include "app/Solver.h"
#include "app/SolverLevel.h"
#include "engine/core/World.h"
#include "game/common/Levels.h"
#include "game/common/ReplayCode.h"
#include "game/level/ReplaySession.h"
#include "game/level/ShotRecorder.h"

namespace app {
namespace {

// A code that wins plays well inside this; one that runs out of it is not winning.
constexpr int64_t kMostFrames = 60 * 60 * 10;

std::string Throws(size_t n) { return std::to_string(n) + (n == 1 ? " throw" : " throws"); }

}  // namespace

int RunReplayCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                     std::ostream& out, std::ostream& err) {
  const game::DecodedReplayCode decoded = game::DecodeReplayCode(options.replayCode);
  if (!decoded.record) {
    err << "kickshot: replay refused: " << decoded.refusal << "\n";
    return 1;
  }
  const game::ShotRecord& record = *decoded.record;
  const std::string scene = game::LevelSceneName(record.level);
  // Without roots the check is skipped: Runner::Run then reports the missing flow itself, and its
  // 1 becomes a 2 below.
  if (const std::optional<engine::ContentRoots> roots = FlowRoots(options, executableDir)) {
    const std::vector<std::string> levels = BuildListLevels(roots->root);
    if (std::find(levels.begin(), levels.end(), scene) == levels.end()) {
      err << "kickshot: replay refused: made for " << scene << ", which this game does not have\n";
      return 1;
    }
  }

  CommandLine run = options;
  run.command = Command::Run;
  run.headless = !options.window;
  run.scene = scene;
  run.screenWidth = record.screenWidth;
  run.screenHeight = record.screenHeight;
  if (!run.seconds && !run.frames) run.frames = kMostFrames;
  // The replay plays the level like any run, and a run keeps its score in the store: a scratch
  // store keeps the player's own untouched.
  std::error_code ec;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path(ec) / ("kickshot-replay-" + std::to_string(::getpid()));
  // Process ids come round again, so a folder left under this name by an earlier run must not lend
  // the replay its saved values.
  std::filesystem::remove_all(scratch, ec);
  run.prefsPath = scratch / "prefs.db";

  std::string refusal;
  // Asks options, not run, whose frames may just have been filled in. With a length given by the
  // user, the run goes on to that length even after the replay has ended.
  bool stopOnEnd = !options.seconds && !options.frames;
  Runner runner(run, DefaultRunHooks(), executableDir);
  // Called once the scene is loaded and before the first frame. A refusal set here ends the run
  // after one frame, when the FinishWhen test first looks.
  runner.OnStarted([&](engine::World& world) {
    if (!game::LevelContentHash(world, scene).starts_with(record.contentHash)) {
      refusal = "made for another version of " + scene;
      return;
    }
    refusal = game::ReplaySession::Refusal(world, record);
    if (refusal.empty()) game::ReplaySession::Start(world, record, game::ReplayKind::Code);
  });
  int score = 0;
  runner.FinishWhen([&](engine::World&) {
    // The points as the level stands, read while the run's store is open.
    score = LevelScore();
    return !refusal.empty() ||
           (stopOnEnd && game::ReplaySession::LastEnd() != game::ReplayEnd::Playing);
  });
  const int code = runner.Run();
  const game::ReplayEnd end = game::ReplaySession::LastEnd();
  // Run has closed its store by the time it returns, so the folder can go.
  std::filesystem::remove_all(scratch, ec);
  // The runner's 1 means it could not start, but here 1 means refused, so it becomes 2; a run
  // stopped by SIGINT keeps its 130.
  if (code != 0 && refusal.empty()) return code == 1 ? 2 : code;
  if (refusal.empty()) {
    if (end == game::ReplayEnd::Won && score != record.score)
      refusal = "plays differently here: it scores " + std::to_string(score) + ", not " +
                std::to_string(record.score);
    else if (end == game::ReplayEnd::Tapped)
      refusal = "stopped before the end";
    else if (end != game::ReplayEnd::Won)
      refusal =
          "does not win " + scene + ": the ball missed on " +
          (record.throws.size() == 1 ? "its only throw" : "all " + Throws(record.throws.size()));
  }
  if (!refusal.empty()) {
    err << "kickshot: replay refused: " << refusal << "\n";
    return 1;
  }
  out << "replay wins " << scene << " in " << Throws(record.throws.size()) << ", score " << score
      << "\n";
  return 0;
}

}  // namespace app
