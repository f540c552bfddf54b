/*
 * Checks the script parser by comparing its result with expected values field by field, and its
 * errors word for word. Tables of script text drive the tests of accepted and refused lines, while
 * the others cover numbering across skipped lines and reading from disk. Text reaches the parser
 * together with a file name, which serves as the prefix of its error messages. A result holds
 * either events in script order or one error and no events, so the tests look at ok() before they
 * touch an event.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"

namespace app {
namespace {

struct GoodLine {
  std::string line;
  ScriptEvent expected;  // `line` is left out of the comparison
};

TEST(InputScript, ReadsEveryEventForm) {
  using A = ScriptAction;
  // Values run in the order time, action, point, count, text. What a row leaves out takes its
  // default and is still compared, so "1 up" must also leave the point, count and text untouched.
  const std::vector<GoodLine> cases = {
      {"0 down 640 400", {0, A::Down, {640, 400}}},
      {"0.25 move -3.5 1e2", {0.25, A::Move, {-3.5f, 100}}},
      {"1 up", {1, A::Up}},
      {"2 tap PlayButton", {2, A::Tap, {}, 0, "PlayButton"}},
      {"2 touches 3", {2, A::Touches, {}, 3}},
      {"2 touches 0", {2, A::Touches, {}, 0}},
      {"3 button1 down 10 20", {3, A::SecondaryDown, {10, 20}}},
      {"3 button1 up", {3, A::SecondaryUp}},
      {"4 key back", {4, A::Back}},
      {"5 app pause", {5, A::Pause}},
      {"5 app resume", {5, A::Resume}},
      {"6 dump out/state.json", {6, A::Dump, {}, 0, "out/state.json"}},
      {"6 screenshot shot.png", {6, A::Screenshot, {}, 0, "shot.png"}},
      {"  7\tquit   # the end", {7, A::Quit}},
      {"8 wait ready", {8, A::WaitReady}},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    InputScript s = ParseInputScript(c.line, "t.txt");
    ASSERT_TRUE(s.ok()) << s.error;
    // Stops the test before events[0] could be read from an empty list.
    ASSERT_EQ(s.events.size(), 1u);
    const ScriptEvent& e = s.events[0];
    EXPECT_EQ(e.time, c.expected.time);
    EXPECT_EQ(e.action, c.expected.action);
    EXPECT_EQ(e.point, c.expected.point);
    EXPECT_EQ(e.count, c.expected.count);
    EXPECT_EQ(e.text, c.expected.text);
  }
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  InputScript s = ParseInputScript(
      "# a throw\n\n0.5 down 100 100\n   \n0.5 move 90 110 # same frame\n1 up\n", "t.txt");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].line, 5);
  EXPECT_EQ(s.events[2].line, 6);
}

struct BadScript {
  std::string text;
  std::string message;  // the whole error
};

TEST(InputScript, RefusesMalformedLinesNamingFileAndLine) {
  const std::vector<BadScript> cases = {
      {"0 jump",
       "play.txt:1: unknown event 'jump' (events: down, move, up, tap, touches, "
       "button1, key, app, dump, screenshot, quit, wait)"},
      {"# start\n0 down 1", "play.txt:2: missing Y (usage: down X Y)"},
      {"0 down", "play.txt:1: missing X (usage: down X Y)"},
      {"0 down 1 2 3", "play.txt:1: unexpected '3' (usage: down X Y)"},
      {"0 up now", "play.txt:1: unexpected 'now' (usage: up)"},
      {"0 move left 2", "play.txt:1: X 'left' is not a number (usage: move X Y)"},
      {"0 touches 2.5",
       "play.txt:1: N '2.5' is not a whole number from 0 to 10 (usage: touches N)"},
      {"0 touches 11", "play.txt:1: N '11' is not a whole number from 0 to 10 (usage: touches N)"},
      {"0 tap", "play.txt:1: missing NAME (usage: tap NAME)"},
      {"0 button1 left", "play.txt:1: 'button1' must be followed by down or up"},
      {"0 key", "play.txt:1: 'key' must be followed by back"},
      {"0 key enter", "play.txt:1: 'key' must be followed by back"},
      {"0 app quit", "play.txt:1: 'app' must be followed by pause or resume"},
      {"0 dump", "play.txt:1: missing PATH (usage: dump PATH)"},
      {"soon down 1 2", "play.txt:1: the time 'soon' is not a number of seconds"},
      {"-1 up", "play.txt:1: the time -1 is negative"},
      {"1", "play.txt:1: missing the event after the time"},
      {"1 up\n\n0.5 down 1 2",
       "play.txt:3: the time 0.5 is earlier than the line before; times must not decrease"},
      {"0 wait", "play.txt:1: 'wait' must be followed by ready"},
      {"2 wait ready\n0 down 1 2\n1 up\n0.5 move 1 2",
       "play.txt:4: the time 0.5 is earlier than the line before; times must not decrease"},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript s = ParseInputScript(c.text, "play.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error, c.message);
    // One bad line discards the whole script: in "1 up", blank, "0.5 down 1 2" the valid first
    // event is dropped too.
    EXPECT_TRUE(s.events.empty());
  }
}

TEST(InputScript, LoadsAFileAndSaysWhenItIsMissing) {
  apptest::ScratchDir dir;
  InputScript s = LoadInputScript(dir.Write("play.txt", "0 down 1 2\n0.1 up\n"));
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.events.size(), 2u);

  InputScript missing = LoadInputScript(dir / "none.txt");
  // A file that cannot be read has no line to blame, so the message carries the path alone,
  // without a number.
  EXPECT_EQ(missing.error, (dir / "none.txt").string() + ": cannot read the input script");
}

}  // namespace
}  // namespace app
