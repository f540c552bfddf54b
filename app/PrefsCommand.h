#pragma once
// `kickshot prefs list | get KEY | set KEY VALUE [--string] | reset --yes`: reads and edits the
// saved progress from a shell, on the same store the game uses.
#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

/// Carries out the prefs action of the command line; returns the process exit code.
int RunPrefsCommand(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
