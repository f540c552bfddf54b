#pragma once
// `kickshot check`: builds every scene of the build list, every template and resource those
// scenes name (in data, or in the code of the components they hold) and every template of the
// content folder, without playing. A template the game copies only at run time (the ball, the
// path's dots, the pop-ups) is otherwise read for the first time mid-play; this finds its
// mistakes before a player does. Each problem is printed as the loader would log it:
// "<file>: <JSON path>: <problem>".
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

struct CheckReport {
  std::vector<std::string> problems;  // in the order found, each once
  int scenes = 0;                     // scene files built
  int templates = 0;                  // templates built on their own
  bool ok() const { return problems.empty(); }
};

/// Checks the content folder `contentRoot` (with `extraRoots` searched after it, as a run does).
/// The component types must be registered already.
CheckReport CheckContent(const std::filesystem::path& contentRoot,
                         const std::vector<std::filesystem::path>& extraRoots);

/// The check command: registers the game's types, checks the content folder of the command line
/// (generated assets beside the executable), prints the problems and a summary; returns the exit
/// code (0 clean, 1 on any problem).
int RunCheckCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                    std::ostream& out);

}  // namespace app
