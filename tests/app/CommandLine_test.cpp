/*
 * Checks that argument lists turn into the right settings or the right refusal, using two tables
 * of cases that loops feed to ParseCommandLine. For an accepted list, the expected result starts
 * as a default CommandLine, a small function applies the differences, and both sides are flattened
 * to text by Describe and compared. For a refused list there must be no parsed line, and the error
 * must contain a given fragment. A last test looks for option names and script events in the usage
 * text. The cases share no state, so their order does not matter.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Every field in one line, so a failed case shows exactly what was parsed differently.
std::string Describe(const CommandLine& c) {
  std::ostringstream s;
  // Prints an optional as its value, or as "-" when unset. That keeps "not given" apart from a
  // given zero: --frames 0 yields "frames=0", while leaving it out yields "frames=-".
  auto opt = [&s](const char* name, const auto& v) {
    s << name << "=";
    if (v)
      s << *v;
    else
      s << "-";
    s << " ";
  };
  s << "command=" << static_cast<int>(c.command) << " headless=" << c.headless << " ";
  opt("scene", c.scene);
  opt("seconds", c.seconds);
  opt("frames", c.frames);
  opt("input", c.inputScript);
  opt("log", c.logFile);
  opt("prefs", c.prefsPath);
  opt("content", c.contentDir);
  opt("clipboard", c.clipboard);
  s << "window=" << c.window << " code=" << c.replayCode << " ";
  // Doubles go through the stream's default six significant digits, so a difference in fixedDt or
  // seconds beyond those does not fail a comparison.
  s << "dt=" << c.fixedDt << " level=" << static_cast<int>(c.logLevel)
    << " screen=" << c.screenWidth << "x" << c.screenHeight << " seed=" << c.seed << " shots=";
  // Printed in stored order, so the order counts in the comparison: the two shots below come out
  // as "1:a.png,0:b.png,".
  for (const TimedScreenshot& shot : c.screenshots) s << shot.seconds << ":" << shot.path << ",";
  s << " action=" << static_cast<int>(c.prefsAction) << " key=" << c.key << " value=" << c.value
    << " int=" << c.intValue << " string=" << c.asString << " yes=" << c.yes;
  return s.str();
}

// One accepted list. expect receives a default CommandLine and sets just the fields these
// arguments should change.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(CommandLine&)> expect;  // changes from the defaults
};

TEST(CommandLine, ParsesGoodArgumentLists) {
  const std::vector<GoodCase> cases = {
      {{}, [](CommandLine&) {}},
      {{"--headless", "--scene", "Level7", "--frames", "120", "--fixed-dt", "0.02", "--seed", "42"},
       [](CommandLine& c) {
         c.headless = true;
         c.scene = "Level7";
         c.frames = 120;
         c.fixedDt = 0.02;
         c.seed = 42;
       }},
      {{"--seconds", "2.5", "--input", "play.txt", "--log", "run.log", "--log-level", "debug"},
       [](CommandLine& c) {
         c.seconds = 2.5;
         c.inputScript = "play.txt";
         c.logFile = "run.log";
         c.logLevel = engine::LogLevel::Debug;
       }},
      {{"--screen", "1024x768", "--content", "/tmp/c", "--prefs", "/tmp/p.db", "--screenshot-at",
        "1", "a.png", "--screenshot-at", "0", "b.png"},
       [](CommandLine& c) {
         c.screenWidth = 1024;
         c.screenHeight = 768;
         c.contentDir = "/tmp/c";
         c.prefsPath = "/tmp/p.db";
         // Shots stay in the order given on the command line and are not sorted by time: second 1
         // comes before second 0. Time 0 is a valid moment.
         c.screenshots = {{1, "a.png"}, {0, "b.png"}};
       }},
      {{"--frames", "0"}, [](CommandLine& c) { c.frames = 0; }},
      {{"--help"}, [](CommandLine& c) { c.command = Command::Help; }},
      {{"replay", "KS1-ABC", "--window", "--prefs", "p.db", "--log", "r.log"},
       [](CommandLine& c) {
         c.command = Command::Replay;
         c.replayCode = "KS1-ABC";
         c.window = true;
         c.prefsPath = "p.db";
         c.logFile = "r.log";
       }},
      {{"--headless", "--clipboard", "KS1-ABC DEF"},
       [](CommandLine& c) {
         c.headless = true;
         // The space is inside one argument, so the text must arrive whole and not be split into
         // two.
         c.clipboard = "KS1-ABC DEF";
       }},
      {{"--scene", "X", "--version"},
       [](CommandLine& c) {
         c.command = Command::Version;
         // Options read before --version keep their values; the command changes but the scene is
         // not cleared.
         c.scene = "X";
       }},
      {{"prefs", "list"}, [](CommandLine& c) { c.command = Command::Prefs; }},
      {{"--prefs", "/tmp/p.db", "prefs", "get", "Score"},
       [](CommandLine& c) {
         c.command = Command::Prefs;
         // Here --prefs comes before the word prefs, while the reset case below puts it at the
         // end: both places must work.
         c.prefsPath = "/tmp/p.db";
         c.prefsAction = PrefsAction::Get;
         c.key = "Score";
       }},
      {{"prefs", "set", "Score", "-15"},
       [](CommandLine& c) {
         c.command = Command::Prefs;
         c.prefsAction = PrefsAction::Set;
         c.key = "Score";
         // A leading minus does not make "-15" an option here. The text and its parsed number are
         // both kept.
         c.value = "-15";
         c.intValue = -15;
       }},
      {{"prefs", "set", "Name", "12 monkeys", "--string"},
       [](CommandLine& c) {
         c.command = Command::Prefs;
         c.prefsAction = PrefsAction::Set;
         c.key = "Name";
         c.value = "12 monkeys";
         // With --string the text need not be a number, so intValue is expected to keep its
         // default.
         c.asString = true;
       }},
      {{"prefs", "reset", "--yes", "--prefs", "x.db"},
       [](CommandLine& c) {
         c.command = Command::Prefs;
         c.prefsAction = PrefsAction::Reset;
         c.yes = true;
         c.prefsPath = "x.db";
       }},
      {{"prefs", "set", "--", "--odd-key", "3"},
       [](CommandLine& c) {
         c.command = Command::Prefs;
         c.prefsAction = PrefsAction::Set;
         // After a bare "--" the arguments are no longer read as options, which is how a key
         // starting with dashes can be set. The "--" itself is not stored.
         c.key = "--odd-key";
         c.value = "3";
         c.intValue = 3;
       }},
      {{"check"}, [](CommandLine& c) { c.command = Command::Check; }},
      {{"check", "--content", "/tmp/c"},
       [](CommandLine& c) {
         c.command = Command::Check;
         c.contentDir = "/tmp/c";
       }},
  };
  for (const GoodCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParsedCommandLine parsed = ParseCommandLine(c.args);
    // Fatal on purpose: parsed.line is dereferenced below, so an unexpected refusal has to end the
    // test here, with the parser's own message shown.
    ASSERT_TRUE(parsed.line) << parsed.error;
    // Starting from the defaults means a field that a case does not mention must still hold its
    // default, so an argument that changes something extra fails the case.
    CommandLine expected;
    c.expect(expected);
    EXPECT_EQ(Describe(*parsed.line), Describe(expected));
  }
}

// One refused list and the text its error has to include.
struct BadCase {
  std::vector<std::string> args;
  std::string message;  // a fragment of the error
};

TEST(CommandLine, RefusesBadArgumentListsWithAReason) {
  // Several entries mark the edge of a range accepted above: --frames 0 is fine but --seconds 0 is
  // not, and a screenshot at 0 is fine but at -1 is not. 99999999999 is made of digits alone yet
  // is refused, being far above the 32-bit limit of 2147483647. An option that exists but belongs
  // to another command gets its own message, not "unknown option".
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"Level1"}, "unexpected argument 'Level1'"},
      {{"--scene"}, "--scene needs NAME"},
      {{"--screenshot-at", "2"}, "--screenshot-at needs SECONDS PATH"},
      {{"--seconds", "abc"}, "--seconds: 'abc' is not a number of seconds"},
      {{"--seconds", "0"}, "must be more than 0 seconds"},
      {{"--seconds", "inf"}, "'inf' is not a number"},
      {{"--frames", "-3"}, "'-3' is not a number of frames"},
      {{"--frames", "12x"}, "'12x' is not a number of frames"},
      {{"--seconds", "1", "--frames", "60"}, "--seconds or --frames, not both"},
      {{"--fixed-dt", "2"}, "longer than 1 second"},
      {{"--log-level", "loud"}, "'loud' is not a level"},
      {{"--screen", "1280"}, "'1280' is not a screen size"},
      {{"--screen", "0x800"}, "'0x800' is not a screen size"},
      {{"--seed", "-1"}, "'-1' is not a whole number"},
      {{"--screenshot-at", "-1", "a.png"}, "'-1' is not a time"},
      {{"--yes"}, "--yes only goes with 'kickshot prefs'"},
      {{"prefs"}, "prefs needs an action"},
      {{"prefs", "drop"}, "unknown prefs action 'drop'"},
      {{"prefs", "get"}, "usage is 'prefs get KEY'"},
      {{"prefs", "list", "extra"}, "usage is 'prefs list'"},
      {{"prefs", "get", ""}, "KEY is empty"},
      {{"prefs", "set", "Score", "ten"}, "'ten' is not a whole number; add --string"},
      {{"prefs", "set", "Score", "99999999999"}, "is not a whole number"},
      {{"prefs", "list", "--headless"}, "--headless does not apply to 'kickshot prefs'"},
      {{"prefs", "get", "Score", "--string"}, "--string only goes with 'prefs set'"},
      {{"prefs", "list", "--yes"}, "--yes only goes with 'prefs reset'"},
      {{"check", "Level1"}, "check takes no arguments, only --content DIR"},
      {{"replay"}, "replay takes one CODE"},
      {{"replay", "KS1-A", "KS1-B"}, "replay takes one CODE"},
      {{"replay", "KS1-A", "--all"}, "--all only goes with 'kickshot solve'"},
      {{"check", "--headless"}, "--headless does not apply to 'kickshot check'"},
      {{"check", "--prefs", "p.db"}, "--prefs does not apply to 'kickshot check'"},
  };
  for (const BadCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParsedCommandLine parsed = ParseCommandLine(c.args);
    // Nothing is dereferenced after this, so a plain expectation is enough and the remaining cases
    // still run.
    EXPECT_FALSE(parsed.line);
    EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
  }
}

TEST(CommandLine, UsageNamesEveryOptionAndTheScriptEvents) {
  std::string usage = UsageText();
  // Entries of several words must appear in the usage text with exactly this spacing and case.
  for (const char* word : {"--scene",
                           "--headless",
                           "--seconds",
                           "--frames",
                           "--fixed-dt",
                           "--input",
                           "--log",
                           "--log-level",
                           "--prefs",
                           "--screen",
                           "--seed",
                           "--content",
                           "--screenshot-at",
                           "prefs reset --yes",
                           "check [--content DIR]",
                           "button1 down X Y",
                           "app pause",
                           "dump PATH",
                           "replay CODE [--window]",
                           "--window",
                           "--clipboard"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace app
