#pragma once
// `kickshot solve LEVEL | --all`: runs the solver on levels of the build list and prints what it
// found; writes JSON and the winning scripts when asked.
#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"

namespace app {

/// Exit status: 0 when every level asked for was won, 1 when one was not, 2 when a level is not
/// in the build list.
int RunSolveCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                    std::ostream& out, std::ostream& err);

}  // namespace app
