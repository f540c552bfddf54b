#pragma once
// `kickshot replay CODE`: plays a replay code another copy of the game made, at the code's screen
// size with its assists, and tells whether it wins. It refuses, naming why, a code that is
// damaged, one made for another version of its level, and one that does not win here.
#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"

namespace app {

/// Exit status 0 when the code wins its level, 1 when it is refused, 2 for a run that cannot
/// start. Nothing is written to the player's store: the run plays on a scratch one.
int RunReplayCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                     std::ostream& out, std::ostream& err);

}  // namespace app
