/*
 * Turns the argument list into one parsed command, hands control to the function that carries it
 * out and returns that function's result as the process exit code. Help and version print here and
 * return 0, while a refused line prints its error to stderr and returns 2. Command::Run is the one
 * case that leaves the switch, to go on to Runner.
 */
#include "app/App.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/PrefsCommand.h"
#include "app/Registration.h"
#include "app/ReplayCommand.h"
#include "app/Runner.h"
#include "app/Sheet.h"
#include "app/SolverCommand.h"

namespace app {

int Main(int argc, char** argv) {
  // Skips the program name. With argc 0 both ends are argv, so the list is empty and the start
  // never passes the end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.line) {
    std::cerr << "kickshot: " << parsed.error << "\n"
              << "Run 'kickshot --help' for the options.\n";
    return 2;
  }
  const CommandLine& options = *parsed.line;
  switch (options.command) {
    case Command::Help:
      std::cout << UsageText();
      return 0;
    case Command::Version:
      std::cout << "kickshot " KS_VERSION "\n";
      return 0;
    case Command::Prefs:
      return RunPrefsCommand(options, std::cout, std::cerr);
    case Command::Check:
      return RunCheckCommand(options, ExecutableDir(argc > 0 ? argv[0] : nullptr), std::cout);
    case Command::Solve:
      return RunSolveCommand(options, ExecutableDir(argc > 0 ? argv[0] : nullptr), std::cout,
                             std::cerr);
    case Command::Sheet:
      return RunSheetCommand(options, ExecutableDir(argc > 0 ? argv[0] : nullptr), std::cout,
                             std::cerr);
    case Command::Replay:
      return RunReplayCommand(options, ExecutableDir(argc > 0 ? argv[0] : nullptr), std::cout,
                              std::cerr);
    case Command::Run:
      break;
  }
  return Runner(options, DefaultRunHooks(), ExecutableDir(argc > 0 ? argv[0] : nullptr)).Run();
}

}  // namespace app
