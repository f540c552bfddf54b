/*
 * Turns the argument list into one filled CommandLine, or an error text and no line.
 * ParseCommandLine walks the arguments once: each option is looked up in a table holding its value
 * names, its scope and the function that stores it, and the remaining words are collected. The
 * command word is read only after that walk, and CheckCombination then holds the scopes of the
 * given options against it, so options may stand before or after the command. UsageText prints the
 * same table.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string_view>

#include "app/InputScript.h"

namespace app {
namespace {

// Where an option makes sense: a game run, `kickshot prefs`, `kickshot check`, `kickshot solve`,
// `kickshot sheet`.
enum Scope {
  // Scopes are bit sets: run is 1, prefs 2, check 4, solve 8 and sheet 16, and the other names are
  // sums of these. CheckCombination relies on the bits staying distinct.
  kRun = 1,
  kPrefs = 2,
  kBoth = 3,
  kCheck = 4,
  kRunAndCheck = 5,
  kSolve = 8,
  kRunCheckAndSolve = 13,
  kSheet = 16,
  kSolveAndSheet = 24,
  // 1 + 4 + 8 + 16: the prefs bit is left out, so --content and --flow are refused with 'kickshot
  // prefs'.
  kEveryTool = 29
};

// Sets a field from the option's values; returns a problem text, empty when all is well.
using Apply = std::function<std::string(CommandLine&, const std::vector<std::string>&)>;

struct Option {
  std::string_view name;
  std::string_view valueNames;  // "" for a flag, "S", "SECONDS PATH", ...
  Scope scope;
  std::string_view help;
  // Called with exactly as many values as valueNames has names, so the entries index v[0] and v[1]
  // without a check.
  Apply apply;
};

// Succeeds only when the whole text is one number that fits T. For 12x, from_chars stops at the x
// and ptr falls short of end; a value too large for T comes back through ec. Leading spaces and a
// plus sign are refused, and so is a minus sign when T is unsigned.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Takes fractions and exponents such as 0.5 or 1e3. from_chars also reads inf and nan, so isfinite
// turns them away; nan would slip through a test like out <= 0, which is false for it.
bool ParseNumber(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string PositiveSeconds(const std::string& text, double& out) {
  if (!ParseNumber(text, out)) return Quoted(text) + " is not a number of seconds";
  if (out <= 0) return Quoted(text) + " must be more than 0 seconds";
  return {};
}

// Splits at the first x: 1280x800 gives 1280 and 800, while 1280x800x2 leaves 800x2 as the height,
// which ParseWhole refuses. Each side may be 1 to 16384, and the fields are set only when both
// pass.
std::string ParseScreen(const std::string& text, CommandLine& c) {
  size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseWhole(std::string_view(text).substr(0, x), w) ||
      !ParseWhole(std::string_view(text).substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 ||
      h > 16384)
    return Quoted(text) + " is not a screen size like 1280x800";
  c.screenWidth = w;
  c.screenHeight = h;
  return {};
}

// Built on the first call and never changed, so the pointers to entries that FindOption returns
// and ParseCommandLine keeps stay valid. Its order is the order of the help text. When an option
// is repeated the later value replaces the earlier, except for screenshots, which add up.
const std::vector<Option>& Options() {
  using V = const std::vector<std::string>&;
  static const std::vector<Option> options = {
      {"--scene", "NAME", kRun, "scene to start in (default: the first of content/build.json)",
       [](CommandLine& c, V v) {
         c.scene = v[0];
         return std::string();
       }},
      {"--headless", "", kRun, "no window: fixed frame time, offscreen drawing, silent audio",
       [](CommandLine& c, V) {
         c.headless = true;
         return std::string();
       }},
      {"--seconds", "S", kRun, "stop after S seconds (headless default: 10)",
       [](CommandLine& c, V v) {
         double s = 0;
         std::string problem = PositiveSeconds(v[0], s);
         if (problem.empty()) c.seconds = s;
         return problem;
       }},
      {"--frames", "N", kRun, "stop after N frames",
       [](CommandLine& c, V v) {
         int64_t n = 0;
         if (!ParseWhole(v[0], n) || n < 0) return Quoted(v[0]) + " is not a number of frames";
         c.frames = n;
         return std::string();
       }},
      {"--fixed-dt", "S", kRun, "headless frame time in seconds (default: 1/60)",
       [](CommandLine& c, V v) {
         // PositiveSeconds writes to fixedDt before its range test, so a refused value can land
         // there. The problem text then makes ParseCommandLine return no line at all, so that
         // value goes no further.
         std::string problem = PositiveSeconds(v[0], c.fixedDt);
         if (problem.empty() && c.fixedDt > 1) problem = Quoted(v[0]) + " is longer than 1 second";
         return problem;
       }},
      {"--input", "FILE", kRun, "play the input script FILE (format below)",
       [](CommandLine& c, V v) {
         c.inputScript = v[0];
         return std::string();
       }},
      {"--ads", "FILE", kRun,
       "the simulated ad network to play against (default: content/ads/default.json in a window, "
       "content/ads/test.json headless: nothing fills, no consent asked)",
       [](CommandLine& c, V v) {
         c.adsFile = v[0];
         return std::string();
       }},
      {"--log", "FILE", kRun, "write the log to FILE: \"<seconds> <level> <text>\" lines",
       [](CommandLine& c, V v) {
         c.logFile = v[0];
         return std::string();
       }},
      {"--log-level", "LEVEL", kRun, "debug, info (default), warning or error",
       [](CommandLine& c, V v) {
         if (engine::ParseLogLevel(v[0], c.logLevel)) return std::string();
         return Quoted(v[0]) + " is not a level: use debug, info, warning or error";
       }},
      {"--prefs", "PATH", kBoth, "the saved-progress store to use (default: the player's own)",
       [](CommandLine& c, V v) {
         c.prefsPath = v[0];
         return std::string();
       }},
      {"--window", "", kRun, "replay: play the code in a window (it plays headless otherwise)",
       [](CommandLine& c, V) {
         c.window = true;
         return std::string();
       }},
      {"--clipboard", "TEXT", kRun, "the text the clipboard holds at the start (headless runs)",
       [](CommandLine& c, V v) {
         c.clipboard = v[0];
         return std::string();
       }},
      {"--screen", "WxH", kRun, "screen size in pixels (default: 1280x800)",
       [](CommandLine& c, V v) { return ParseScreen(v[0], c); }},
      {"--seed", "N", kRun, "seed of the game's random numbers (default: 1)",
       [](CommandLine& c, V v) {
         if (ParseWhole(v[0], c.seed)) return std::string();
         return Quoted(v[0]) + " is not a whole number from 0 up";
       }},
      {"--content", "DIR", kEveryTool,
       "the content folder (default: ./content, else the repository's)",
       [](CommandLine& c, V v) {
         c.contentDir = v[0];
         return std::string();
       }},
      {"--flow", "NAME", kEveryTool,
       "the front end to play: world (default: world pages and buttons) or picked (scene objects "
       "picked by a ray from the page's camera)",
       [](CommandLine& c, V v) {
         if (v[0] != "world" && v[0] != "picked")
           return Quoted(v[0]) + " is not a flow: use world or picked";
         c.flow = v[0];
         return std::string();
       }},
      {"--screenshot-at", "SECONDS PATH", kRun, "save a PNG of the screen at that time",
       [](CommandLine& c, V v) {
         double s = 0;
         if (!ParseNumber(v[0], s) || s < 0) return Quoted(v[0]) + " is not a time in seconds";
         c.screenshots.push_back({s, v[1]});
         return std::string();
       }},
      {"--all", "", kSolve, "solve: every level of the build list, as a table",
       [](CommandLine& c, V) {
         c.allLevels = true;
         return std::string();
       }},
      {"--json", "FILE", kSolve, "solve: also write the results as JSON",
       [](CommandLine& c, V v) {
         c.jsonFile = v[0];
         return std::string();
       }},
      {"--write", "FILE", kSolve, "solve LEVEL: write the winning input script to FILE",
       [](CommandLine& c, V v) {
         c.solutionScript = v[0];
         return std::string();
       }},
      {"--write-dir", "DIR", kSolve, "solve: write each winning script as DIR/<level>.txt",
       [](CommandLine& c, V v) {
         c.solutionsDir = v[0];
         return std::string();
       }},
      {"--workers", "N", kSolveAndSheet,
       "solve, sheet: worker processes (default: solve one per core, sheet one per core but one)",
       [](CommandLine& c, V v) {
         uint64_t n = 0;
         // 0 is refused because workers == 0 already means that the option was not given. The
         // limit of 256 also keeps the cast to int from losing anything.
         if (ParseWhole(v[0], n) && n >= 1 && n <= 256) {
           c.workers = static_cast<int>(n);
           return std::string();
         }
         return Quoted(v[0]) + " is not a whole number from 1 to 256";
       }},
      {"--min-window", "PX", kSolve,
       "solve: a one-throw win narrower than PX drag pixels (default 10) makes the solver look at "
       "longer sequences too, and commit the most forgiving",
       [](CommandLine& c, V v) {
         double px = 0;
         if (!ParseNumber(v[0], px) || px < 0 || px > 1000)
           return Quoted(v[0]) + " is not a number of drag pixels from 0 to 1000";
         c.minWindow = px;
         return std::string();
       }},
      {"--out", "FILE", kSheet, "sheet: the PNG to write (default: levels.png)",
       [](CommandLine& c, V v) {
         c.sheetFile = v[0];
         return std::string();
       }},
      {"--solutions", "DIR", kSheet,
       "sheet: where the solution scripts are read for each level's window (default: the "
       "content folder's solutions/)",
       [](CommandLine& c, V v) {
         // The same field as --write-dir, which solve writes to and sheet reads from. One option
         // has scope kSolve and the other kSheet, so no accepted line holds both.
         c.solutionsDir = v[0];
         return std::string();
       }},
      {"--string", "", kPrefs, "prefs set: store VALUE as text, not a number",
       [](CommandLine& c, V) {
         c.asString = true;
         return std::string();
       }},
      {"--yes", "", kPrefs, "prefs reset: really delete every saved value",
       [](CommandLine& c, V) {
         c.yes = true;
         return std::string();
       }},
  };
  return options;
}

// Names must match in full. There is no --name=value form: the = and the value would be part of
// the name looked up, and the result would be null.
const Option* FindOption(std::string_view name) {
  for (const Option& o : Options())
    if (o.name == name) return &o;
  return nullptr;
}

size_t ValueCount(const Option& o) {
  if (o.valueNames.empty()) return 0;
  // One more than the number of spaces: SECONDS PATH gives 2 and FILE gives 1. A space inside a
  // value name would make the option consume an extra argument.
  return 1 + static_cast<size_t>(std::count(o.valueNames.begin(), o.valueNames.end(), ' '));
}

// One row per prefs action; arguments is the exact number of words that must follow the action
// word, options not counted.
struct PrefsForm {
  PrefsAction action;
  std::string_view word;
  size_t arguments;
  std::string_view usage;
};

constexpr PrefsForm kPrefsForms[] = {
    {PrefsAction::List, "list", 0, "prefs list"},
    {PrefsAction::Get, "get", 1, "prefs get KEY"},
    {PrefsAction::Set, "set", 2, "prefs set KEY VALUE [--string]"},
    {PrefsAction::Reset, "reset", 0, "prefs reset --yes"},
    {PrefsAction::Export, "export", 1, "prefs export FILE"},
    {PrefsAction::Import, "import", 1, "prefs import FILE"},
};

// Expects the action at words[0], as ParseCommandLine has already removed the word prefs. Rules
// that involve options, such as --string and --yes, are left to CheckCombination.
std::string ParsePrefsWords(const std::vector<std::string>& words, CommandLine& c) {
  if (words.empty()) return "prefs needs an action: list, get, set, reset, export or import";
  for (const PrefsForm& form : kPrefsForms) {
    if (form.word != words[0]) continue;
    if (words.size() - 1 != form.arguments)
      return "wrong number of arguments for 'prefs " + words[0] + "': usage is '" +
             std::string(form.usage) + "'";
    c.prefsAction = form.action;
    // The one argument of these two is a file, so it is stored and returned here before the lines
    // below could take it for a KEY.
    if (form.action == PrefsAction::Export || form.action == PrefsAction::Import) {
      if (words[1].empty()) return "prefs " + words[0] + ": FILE is empty";
      c.prefsFile = words[1];
      return {};
    }
    if (form.arguments >= 1) c.key = words[1];
    if (form.arguments >= 2) c.value = words[2];
    // An empty KEY is refused but an empty VALUE is not: it passes with --string, and without it
    // CheckCombination refuses it as no number.
    if (form.arguments >= 1 && c.key.empty()) return "prefs " + words[0] + ": KEY is empty";
    return {};
  }
  return "unknown prefs action " + Quoted(words[0]) +
         ": use list, get, set, reset, export or import";
}

// Checks that only belong together once every argument is read.
std::string CheckCombination(CommandLine& c, const std::vector<const Option*>& given) {
  for (const Option* o : given) {
    // Solve and sheet take only options that carry their own bit. --content has scope 29, and 29 &
    // 8 is 8, so solve accepts it; --seconds has scope 1, and 1 & 8 is 0, so it is refused.
    if (c.command == Command::Solve) {
      if (!(o->scope & kSolve)) return std::string(o->name) + " does not apply to 'kickshot solve'";
      continue;
    }
    if (c.command == Command::Sheet) {
      if (!(o->scope & kSheet)) return std::string(o->name) + " does not apply to 'kickshot sheet'";
      continue;
    }
    // These tests must precede the bit tests below. In a plain run --json lacks the run bit, so
    // the last test of the loop would say that it goes with prefs instead of solve.
    if (o->scope == kSolve) return std::string(o->name) + " only goes with 'kickshot solve'";
    if (o->scope == kSheet) return std::string(o->name) + " only goes with 'kickshot sheet'";
    if (o->scope == kSolveAndSheet)
      return std::string(o->name) + " only goes with 'kickshot solve' or 'kickshot sheet'";
    if (c.command == Command::Check) {
      if (!(o->scope & kCheck)) return std::string(o->name) + " does not apply to 'kickshot check'";
      continue;
    }
    if (c.command == Command::Prefs && !(o->scope & kPrefs))
      return std::string(o->name) + " does not apply to 'kickshot prefs'";
    if (c.command != Command::Prefs && !(o->scope & kRun))
      return std::string(o->name) + " only goes with 'kickshot prefs'";
  }
  if (c.seconds && c.frames) return "give --seconds or --frames, not both";
  if (c.command == Command::Solve) {
    // True when both or neither are given: plain 'solve' compares false with false, and a LEVEL
    // with --all compares true with true. An empty LEVEL counts as none.
    if (c.allLevels == !c.level.empty()) return "solve takes one LEVEL or --all";
    if (c.allLevels && c.solutionScript) return "--write goes with one LEVEL; use --write-dir";
  }
  if (c.command != Command::Prefs) return {};
  if (c.asString && c.prefsAction != PrefsAction::Set) return "--string only goes with 'prefs set'";
  if (c.yes && c.prefsAction != PrefsAction::Reset) return "--yes only goes with 'prefs reset'";
  // The last operand also stores the number in intValue, which is why c is not const. It runs only
  // for a set without --string, and a number outside the range of int is refused like any other
  // text.
  if (c.prefsAction == PrefsAction::Set && !c.asString && !ParseWhole(c.value, c.intValue))
    return "prefs set: " + Quoted(c.value) +
           " is not a whole number; add --string to store it as text";
  return {};
}

ParsedCommandLine Fail(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// Returns the first problem met: those of single options in argument order, then those of the
// command's words, then those of combinations.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  std::vector<const Option*> given;
  std::vector<std::string> words;  // positional arguments
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Anything that does not begin with two dashes is a word, so the -5 in 'prefs set coins -5' is
    // a value and not an option. The first bare -- is dropped and turns all that follows into
    // words, a second -- included.
    if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0 || a == "--") {
      if (a == "--" && !optionsEnded)
        optionsEnded = true;
      else
        words.push_back(a);
      continue;
    }
    // Ends the walk at once, so later arguments are not read and combinations are not checked. A
    // problem in an earlier option has already been returned by then.
    if (a == "--help" || a == "--version") {
      c.command = a == "--help" ? Command::Help : Command::Version;
      return {c, ""};
    }
    const Option* o = FindOption(a);
    if (!o) return Fail("unknown option " + Quoted(a));
    size_t n = ValueCount(*o);
    // i + n is the index of the last value. When the line is just '--screenshot-at 5', i is 0, n
    // is 2 and the size is 2, so PATH is missing. A flag has n 0 and passes.
    if (i + n >= args.size())
      return Fail(std::string(o->name) + " needs " + std::string(o->valueNames));
    std::vector<std::string> values(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                    args.begin() + static_cast<std::ptrdiff_t>(i + 1 + n));
    i += n;
    if (std::string problem = o->apply(c, values); !problem.empty())
      return Fail(std::string(o->name) + ": " + problem);
    // Kept for later because the command may not be known yet, as in '--json out.json solve
    // --all'.
    given.push_back(o);
  }
  // Only the first word can name a command. The word prefs is erased so that the action comes
  // first; the other commands stay in words, so a size of 2 there means the command and one
  // argument.
  if (!words.empty() && words[0] == "prefs") {
    c.command = Command::Prefs;
    words.erase(words.begin());
    if (std::string problem = ParsePrefsWords(words, c); !problem.empty()) return Fail(problem);
  } else if (!words.empty() && words[0] == "check") {
    c.command = Command::Check;
    if (words.size() > 1) return Fail("check takes no arguments, only --content DIR");
  } else if (!words.empty() && words[0] == "solve") {
    c.command = Command::Solve;
    if (words.size() > 2) return Fail("solve takes one LEVEL or --all");
    // A missing LEVEL is let through here because --all may stand in for it; CheckCombination
    // decides.
    if (words.size() == 2) c.level = words[1];
  } else if (!words.empty() && words[0] == "replay") {
    c.command = Command::Replay;
    if (words.size() != 2) return Fail("replay takes one CODE");
    c.replayCode = words[1];
  } else if (!words.empty() && words[0] == "sheet") {
    c.command = Command::Sheet;
    if (words.size() > 1) return Fail("sheet takes no arguments, only --out FILE");
  } else if (!words.empty()) {
    return Fail("unexpected argument " + Quoted(words[0]));
  }
  // Must run before c is returned, since it also fills intValue for 'prefs set'.
  if (std::string problem = CheckCombination(c, given); !problem.empty()) return Fail(problem);
  return {c, ""};
}

std::string UsageText() {
  std::ostringstream out;
  out << "usage: kickshot [OPTIONS]                          play, in a window or --headless\n"
         "       kickshot prefs list [--prefs PATH]           show every saved value\n"
         "       kickshot prefs get KEY                       show one saved value\n"
         "       kickshot prefs set KEY VALUE [--string]      store a number, or text\n"
         "       kickshot prefs export FILE                   write every saved value to FILE\n"
         "       kickshot prefs import FILE                   merge the saved values of FILE in\n"
         "       kickshot prefs reset --yes                   delete every saved value\n"
         "       kickshot check [--content DIR]               check every scene of the build "
         "list,\n"
         "                                                    the templates and resources they "
         "name\n"
         "                                                    (exit status 1 on any problem)\n"
         "       kickshot solve LEVEL | --all [--json FILE]   prove levels can be won: search the "
         "throws,\n"
         "                                                    print the win, its window and "
         "script\n"
         "                                                    (exit status 1 when one is not "
         "won)\n"
         "       kickshot sheet [--out FILE]                  draw every level of the build list "
         "at rest,\n"
         "                                                    labelled with its number, world, "
         "throws\n"
         "                                                    and window, by world, as one PNG\n"
         "       kickshot replay CODE [--window]              play a replay code at its screen "
         "size "
         "and\n"
         "                                                    assists; it refuses a damaged code, "
         "one "
         "made\n"
         "                                                    for another version of the level or "
         "one\n"
         "                                                    that does not win, saying why (exit "
         "status 1)\n"
         "       kickshot --help | --version\n\noptions:\n";
  for (const Option& o : Options()) {
    std::string left =
        std::string(o.name) + (o.valueNames.empty() ? "" : " ") + std::string(o.valueNames);
    // Pads the left column to 30 characters: '--seconds S' has 11 and gets 19 spaces. From 30 up
    // it gets a single space, and the test keeps the unsigned subtraction from wrapping round.
    out << "  " << left << std::string(left.size() < 30 ? 30 - left.size() : 1, ' ') << o.help
        << "\n";
  }
  out << "\n" << InputScriptFormatText();
  return out.str();
}

}  // namespace app
