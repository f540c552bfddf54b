#pragma once
// `kickshot prefs list | get KEY | set KEY VALUE [--string] | reset --yes | export FILE |
// import FILE`: reads and edits the saved progress from a shell, on the same store the game uses,
// and carries it to another copy of the game (engine/prefs/ProgressFile.h for the file,
// game/common/ProgressMerge.h for what an import keeps).
#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

/// Carries out the prefs action of the command line; returns the process exit code.
int RunPrefsCommand(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
