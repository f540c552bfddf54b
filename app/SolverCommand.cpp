/*
 * Turns the parsed options into solver settings, checks the requested level against the build
 * list, and runs one search over the chosen levels. Bad input returns 2 before any search starts.
 * A single pass over the solutions then writes the per-level scripts and gathers the totals, the
 * JSON array and the win flag that the closing output and exit status use.
 */
#include "app/SolverCommand.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "app/Runner.h"
#include "app/Solver.h"

namespace app {

int RunSolveCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                    std::ostream& out, std::ostream& err) {
  const std::optional<engine::ContentRoots> roots = FlowRoots(options, executableDir);
  if (!roots) {
    err << "kickshot: " << MissingFlowText(options) << "\n";
    return 2;
  }
  SolverOptions solver;
  solver.contentDir = roots->root;
  solver.extraContentRoots = roots->extraRoots;
  solver.flow = game::FlowNamed(options.flow).value_or(game::Flow::World);
  solver.workers = options.workers;
  // Left unset, the threshold stays at kForgivingWindow, 10 drag pixels.
  if (options.minWindow) solver.minWindow = static_cast<float>(*options.minWindow);
  const std::vector<std::string> listed = BuildListLevels(solver.contentDir);
  std::vector<std::string> levels = listed;
  if (!options.allLevels) {
    if (std::find(listed.begin(), listed.end(), options.level) == listed.end()) {
      err << "kickshot: no level '" << options.level << "' in "
          << (solver.contentDir / "build.json").string() << "\n";
      return 2;
    }
    levels = {options.level};
  }
  const auto began = std::chrono::steady_clock::now();
  const std::vector<LevelSolution> solved = SolveLevels(levels, solver);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  nlohmann::json json = nlohmann::json::array();
  bool allWon = true;
  // Summed over worker processes, so it can exceed the wall time: four workers busy for 10 s add
  // up to about 40 s.
  double cpu = 0;
  int64_t frames = 0;
  for (const LevelSolution& s : solved) {
    const std::string& level = s.level;
    // A win whose script did not replay counts as not won here, so one such level makes the exit
    // status 1.
    allWon = allWon && s.won && s.verified;
    cpu += s.cpuSeconds;
    frames += s.frames;
    json.push_back(SolutionJson(s));
    if (options.solutionsDir && s.won) {
      std::filesystem::create_directories(*options.solutionsDir);
      std::ofstream(*options.solutionsDir / (level + ".txt")) << SolutionScript(s);
    }
  }
  out << SolutionTable(solved);
  if (levels.size() > 1)
    out << solved.size() << " levels, " << frames << " frames in " << seconds << " s (" << cpu
        << " s of processor time)\n";
  // Without --all there is exactly one solution. It is printed only when no script file was asked
  // for; an unwon level adds just the blank line.
  if (!options.allLevels && !options.solutionScript) out << "\n" << SolutionScript(solved[0]);
  if (options.solutionScript && solved[0].won)
    std::ofstream(*options.solutionScript) << SolutionScript(solved[0]);
  // One level is written as a bare object, --all as an array even if it holds one entry.
  if (options.jsonFile)
    std::ofstream(*options.jsonFile) << (options.allLevels ? json : json[0]).dump(2) << "\n";
  return allWon ? 0 : 1;
}

}  // namespace app
