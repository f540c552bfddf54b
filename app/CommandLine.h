#pragma once
// The kickshot command line, parsed into one plain struct (or one error message) so that the
// program's behaviour for any argument list can be tested without running it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace app {

enum class Command { Run, Help, Version, Prefs, Check, Solve, Sheet, Replay };
enum class PrefsAction { List, Get, Set, Reset, Export, Import };

/// `--screenshot-at SECONDS PATH`.
struct TimedScreenshot {
  double seconds = 0;
  std::filesystem::path path;
};

struct CommandLine {
  Command command = Command::Run;

  // Running the game.
  std::optional<std::string> scene;  // default: the first scene of the build list
  bool headless = false;
  std::optional<double> seconds;  // run length; a headless run defaults to 10 s
  std::optional<int64_t> frames;
  double fixedDt = 1.0 / 60.0;  // headless frame time, seconds
  std::optional<std::filesystem::path> inputScript;
  std::optional<std::filesystem::path> logFile;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  int screenWidth = 1280, screenHeight = 800;
  uint64_t seed = 1;
  std::optional<std::filesystem::path> contentDir;
  // --flow NAME: which front end the run plays; "world" (the default) or "picked". The
  // run checks that the flow exists.
  std::string flow = "world";
  std::vector<TimedScreenshot> screenshots;
  bool window = false;  // --window: `kickshot replay` plays in a window (a game run always does)
  // --clipboard TEXT: what the clipboard holds when the run starts (a pasted code, headless).
  std::optional<std::string> clipboard;

  // Both the game and `kickshot prefs`.
  std::optional<std::filesystem::path> adsFile;    // --ads FILE: the simulated ad network
  std::optional<std::filesystem::path> prefsPath;  // default: engine::Prefs::DefaultPath()

  // `kickshot prefs ACTION [KEY [VALUE]]`.
  PrefsAction prefsAction = PrefsAction::List;
  std::string key;
  std::string value;
  std::filesystem::path prefsFile;  // prefs export FILE / prefs import FILE
  int intValue = 0;                 // VALUE as a number for `set` without --string
  bool asString = false;            // --string
  bool yes = false;                 // --yes

  // `kickshot solve LEVEL | --all`.
  std::string level;
  bool allLevels = false;                               // --all
  std::optional<std::filesystem::path> jsonFile;        // --json FILE
  std::optional<std::filesystem::path> solutionScript;  // --write FILE (one level)
  std::optional<std::filesystem::path> solutionsDir;    // --write-dir DIR (one script a level);
                                                        // sheet: --solutions DIR, read
  int workers = 0;                  // --workers N; 0: solve one per core, sheet one but one
  std::optional<double> minWindow;  // --min-window PX

  // `kickshot replay CODE`.
  std::string replayCode;

  // `kickshot sheet`.
  std::optional<std::filesystem::path> sheetFile;  // --out FILE
};

/// The parsed command line, or the reason it was refused.
struct ParsedCommandLine {
  std::optional<CommandLine> line;
  std::string error;
};

/// Parses the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The text of `kickshot --help`: every option, the prefs commands and the input script format.
std::string UsageText();

}  // namespace app
