// The gadgets playground played by the real binary, headless, as a tester would watch it: the
// kicker throws into the two blocking areas (tests/fixtures/gadgets/Gadgets_throws.txt), the
// droppers let a ball fall onto each contact reactor at 10 s, and the movers and spawners run by
// themselves. Checked through the log, the throw counter in scene dumps taken at chosen moments,
// and the live copies of every spawner.
//
// The moments come from the script: throw 1 enters the area renewed every 3 s at about 5.88 s,
// so that area goes at 6 s, before its re-arm; throw 2 enters the plain blocking area at about
// 9.35 s.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::FindObject;
using apptest::ReadText;
using apptest::ScratchDir;
using apptest::Seen;
using nlohmann::json;

// Plays the gadgets scene once, headless, for the whole suite and lets every test read that one
// run. The thrower's script, with dump commands merged in, drives the binary; it leaves a log and
// one JSON dump per chosen moment in a scratch folder. The tests then parse the log into timed
// lines, or look objects up in the dumps by path, and compare them with times and rates worked out
// by hand. No test changes the run's files, so the tests can run in any order.
const std::filesystem::path kThrows =
    std::filesystem::path(KS_FIXTURES_DIR) / "gadgets" / "Gadgets_throws.txt";
const std::string kThrowsLeft = "LevelRig/Canvas/BallsLeft";

// One log line split into its seconds, its level word and the remaining message.
struct LogLine {
  double time = 0;
  std::string level, text;
};

// A line that doesn't begin with a number is still kept, with time 0 and an empty level, so
// PlaysWithoutAWarning fails on it rather than missing it.
std::vector<LogLine> ReadLog(const std::filesystem::path& file) {
  std::vector<LogLine> lines;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    LogLine l;
    words >> l.time >> l.level;
    // Skipping the whitespace first keeps the padding after the level out of the text, which
    // TimesOf compares whole.
    std::getline(words >> std::ws, l.text);
    lines.push_back(l);
  }
  return lines;
}

// The whole message must equal the text; a longer line that merely contains it doesn't count.
// Times come back in log order, which the tests rely on when they index them or take the front.
std::vector<double> TimesOf(const std::vector<LogLine>& log, const std::string& text) {
  std::vector<double> times;
  for (const LogLine& l : log)
    if (l.text == text) times.push_back(l.time);
  return times;
}

// The script's events without comments, with the test's dumps merged in by time.
std::string ScriptWithDumps(const std::vector<double>& dumpsAt, const ScratchDir& dir) {
  // Sorted by time, and equal times keep their order of insertion, so a script event comes before
  // a dump asked for at the same moment.
  std::multimap<double, std::string> events;
  std::istringstream in(ReadText(kThrows));
  for (std::string line; std::getline(in, line);) {
    // Without a '#', find gives npos and substr keeps the whole line. Lines left with no leading
    // number, blank or pure comment, are dropped below.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    double t = 0;
    if (words >> t) events.emplace(t, line);
  }
  for (double t : dumpsAt) {
    std::ostringstream s;
    s << t;
    // The time's default formatting names the file: 6.45 gives at6.45.json, but 10.0 gives
    // at10.json. GadgetsRun::Dump must format the time the same way to find it.
    events.emplace(t, s.str() + " dump " + (dir / ("at" + s.str() + ".json")).string());
  }
  std::string text;
  for (const auto& [t, line] : events) text += line + "\n";
  return text;
}

// Live copies at the scene's root named "<template>(Clone)".
int LiveCopies(const json& dump, const std::string& templateName) {
  int n = 0;
  for (const json& o : dump["objects"])
    if (o["name"] == templateName + "(Clone)") ++n;
  return n;
}

// Reads "x" or "y" from the position; any other name gives the rotation.
float Field(const json& dump, const std::string& path, const char* what) {
  const json* o = FindObject(dump, path);
  if (!o) {
    // The failure has to be recorded here: the NAN returned fails a nearness check, but it would
    // satisfy an EXPECT_NE, since NAN differs even from itself.
    ADD_FAILURE() << "no " << path << " in the dump";
    return NAN;
  }
  if (std::string(what) == "x") return (*o)["position"][0].get<float>();
  if (std::string(what) == "y") return (*o)["position"][1].get<float>();
  return (*o)["rotation"].get<float>();
}

// Holds the single run shared by the tests. Its state is static because the run happens before the
// first test object exists and must outlast each of them.
class GadgetsRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    assetsMissing_ = !apptest::ArtBuilt("bg_park.png");
    // A fatal failure here wouldn't be tied to each test, so the missing art is only noted, and
    // SetUp fails every test with the reason. The run's result then stays at its default.
    if (assetsMissing_) return;
    const ScratchDir& d = *dir_;
    // Each moment a test passes to Dump must be listed here. 30 is the last one, and the run goes
    // on to 30.1 s so that this dump is still written.
    d.Write("in.txt", ScriptWithDumps({6.45, 6.6, 9.8, 10.0, 20, 30}, d));
    run_ = apptest::RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--scene", "Gadgets",
                                 "--input", (d / "in.txt").string(),  //
                                 "--log", (d / "run.log").string(), "--seconds", "30.1", "--prefs",
                                 (d / "progress.db").string()},
                                d.path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    // Checked before the exit code, which means nothing when the binary was never started. A
    // failed ASSERT in SetUp also keeps the test's body from running.
    ASSERT_FALSE(assetsMissing_) << "no generated art next to " << KS_BINARY
                                 << ": build the 'assets' target";
    ASSERT_EQ(run_.exitCode, 0) << run_.err;
  }
  static json Dump(double t) {
    std::ostringstream s;
    s << t;
    const std::filesystem::path file = *dir_ / ("at" + s.str() + ".json");
    // A moment that was never dumped gives a null JSON instead of a parse error.
    if (!std::filesystem::exists(file)) return json();
    return json::parse(ReadText(file));
  }
  static std::vector<LogLine> Log() { return ReadLog(*dir_ / "run.log"); }

  static ScratchDir* dir_;
  static bool assetsMissing_;
  static apptest::BinaryResult run_;
};

ScratchDir* GadgetsRun::dir_ = nullptr;
bool GadgetsRun::assetsMissing_ = false;
apptest::BinaryResult GadgetsRun::run_;

TEST_F(GadgetsRun, PlaysWithoutAWarning) {
  for (const LogLine& line : Log())
    EXPECT_TRUE(line.level == "info" || line.level == "debug") << line.level << " " << line.text;
}

TEST_F(GadgetsRun, EachThrowIsTakenByItsAreaAndEachKickCompletes) {
  const std::vector<LogLine> log = Log();
  // Before the droppers let their balls go at 10 s only the kicker's throws are about (a
  // dropped ball that the air stream blows into an area later is taken the same way).
  std::vector<double> taken;
  // The droppers act at 10 s, so this cut leaves just the kicker's own two throws.
  for (double t : TimesOf(log, "Its Collided"))
    if (t < 10) taken.push_back(t);
  ASSERT_EQ(taken.size(), 2u) << "each throw reached a blocking area";
  EXPECT_NEAR(taken[0], 5.88, 0.1) << "throw 1, into the renewed area";
  EXPECT_NEAR(taken[1], 9.35, 0.1) << "throw 2, into the plain area";
  const std::vector<double> kicks = TimesOf(log, "Completed");
  ASSERT_EQ(kicks.size(), 2u) << "the kicker's animation ran once a throw";
  // Together the three comparisons fix the order: kick 1, taken 1, kick 2, taken 2.
  EXPECT_LT(kicks[0], taken[0]);
  EXPECT_LT(kicks[1], taken[1]);
  EXPECT_GT(kicks[1], taken[0]);
}

TEST_F(GadgetsRun, EachAreaSpendsExactlyOneThrowAndTheLauncherReArms) {
  struct Check {
    double at;
    std::string path, what, expected, why;
  };
  const std::string ball = "LevelRig/PlayerRig/BallPoint/Ball";
  const std::vector<Check> checks = {
      {6.45, kThrowsLeft, "Text.text", "9",
       "0.57 s after throw 1 was taken: its area went at 6 s, before the re-arm"},
      {6.45, ball, "active", "false", "the launcher waits for the re-arm it took over"},
      {6.6, kThrowsLeft, "Text.text", "8", "0.55 s after the area went, one throw is spent"},
      {6.6, ball, "active", "true", "and the launcher re-armed"},
      {9.8, kThrowsLeft, "Text.text", "8", "throw 2 was taken 0.45 s ago: not spent yet"},
      {10.0, kThrowsLeft, "Text.text", "7", "0.65 s after: spent"},
      {10.0, ball, "active", "true", "re-armed again"},
      {30, kThrowsLeft, "Text.text", "7", "nothing else spends a throw: one per area"},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Seen(Dump(c.at), c.path, c.what), c.expected) << c.path << " at " << c.at << " s";
  }
}

// Compares dumps from before the drop, at 9.8 s, with ones at 20 s, when the reactions are over.
// "false" means an object is hidden but still in the scene, "absent" that it is gone from the
// dump, which tells the hidden gate from the broken block.
TEST_F(GadgetsRun, TheDroppedBallsSetOffEveryContactReactor) {
  const std::vector<LogLine> log = Log();
  const std::vector<double> presses = TimesOf(log, "Its Executed");
  // A lower bound only, so a further press doesn't fail the test; the first being after 10 s puts
  // all of them after the drop.
  ASSERT_GE(presses.size(), 2u) << "both buzzers are pressed";
  EXPECT_GT(presses.front(), 10.0) << "by the balls dropped at 10 s";
  EXPECT_FALSE(TimesOf(log, "Colinsnowdoll").empty()) << "the doll dropped onto the rope";

  struct Check {
    double at;
    std::string path, what, expected, why;
  };
  const std::vector<Check> checks = {
      {9.8, "Reactors/Gate", "active", "true", "the gate stands before the drop"},
      {20, "Reactors/Gate", "active", "false", "the switch block hid it"},
      {9.8, "Reactors/VanishingBlock/Block", "active", "true", "the block stands"},
      {20, "Reactors/VanishingBlock/Block", "active", "absent", "the ball broke it"},
      {20, "Reactors/VanishingBlock/Pieces", "active", "true", "and its shards show"},
      {9.8, "Stream/BuzzerStart/Orange", "active", "true", "unpressed"},
      {20, "Stream/BuzzerStart/Green", "active", "true", "pressed"},
      {20, "Stream/BuzzerStart/Orange", "active", "false", "pressed"},
      {20, "Stream/BuzzerStop/Green", "active", "true", "pressed"},
      {20, "Stream/BuzzerStart/Indicator", "active", "false", "its arrow hidden"},
      {20, "LevelRig/PlayerRig/MyPlayer1", "active", "true",
       "each buzzer swapped the figures once: the kicker faces the board again"},
      {20, "Swings/Rope", "SpriteRenderer.sprite", "rope_3", "the rope played to its last frame"},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Seen(Dump(c.at), c.path, c.what), c.expected) << c.path << " at " << c.at << " s";
  }
}

// Expected values are start plus rate times 30 s: the cart 7.5 + 15 = 22.5, the lift -3.8 + 6 =
// 2.2, its ball 0.61 higher at 2.81. The wheel reaches 600 degrees, so the dumped rotation must
// keep adding up past 360 rather than wrap.
TEST_F(GadgetsRun, MoversHaveGoneAsFarAsTheirRatesSay) {
  // The early sample is the 9.8 s dump, taken before any dropped ball can press a buzzer.
  const json at30 = Dump(30), at20 = Dump(20), at10 = Dump(9.8);
  struct Case {
    std::string path;
    const char* what;
    float expected;
    float tolerance;
    std::string why;
  };
  // 1800 frames: the cart rolls right at 0.5 a second from x 7.5, the lift rises at 0.2 from
  // y -3.8, the wheel turns 20 degrees a second.
  const std::vector<Case> cases = {
      {"Runners/RightRunner", "x", 7.5f + 0.5f * 30, 0.05f, "the cart"},
      {"Runners/RightRunner", "y", -2.6f, 1e-3f, "on its level"},
      {"Runners/CartBall", "x", 7.5f + 0.5f * 30, 0.2f, "its ball rode along"},
      {"Runners/UpRunner", "y", -3.8f + 0.2f * 30, 0.05f, "the lift"},
      {"Runners/LiftBall", "y", -3.8f + 0.2f * 30 + 0.61f, 0.1f, "its ball rode up on the deck"},
      {"Wheel/TurningWheel", "rotation", 20.0f * 30, 0.5f, "the wheel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(Field(at30, c.path, c.what), c.expected, c.tolerance) << c.path << " " << c.what;
  }
  // The stop buzzer froze the swinging arm; the start buzzer set the parked one going.
  EXPECT_FLOAT_EQ(Field(at20, "Swings/SwingingPendulum", "rotation"),
                  Field(at30, "Swings/SwingingPendulum", "rotation"));
  // Still parked at one end of its swing until the start buzzer is pressed.
  EXPECT_FLOAT_EQ(Field(at10, "Swings/ParkedPendulum", "rotation"), -45);
  EXPECT_NE(Field(at20, "Swings/ParkedPendulum", "rotation"),
            Field(at30, "Swings/ParkedPendulum", "rotation"));
  for (const char* path : {"Swings/SwingingPendulum", "Swings/ParkedPendulum"}) {
    const float angle = Field(at30, path, "rotation");
    // Half a degree of slack on either side of the 45 degree ends.
    EXPECT_GE(angle, -45.5f) << path << " swings within its 90 degrees";
    EXPECT_LE(angle, 45.5f) << path;
  }
}

// A steady count is lifetime over interval: bubbles 7 / 0.25 = 28, bricks 15 / 2.5 = 6, pipes 8 /
// 1.5 = 5.33, hence 5. Where the division is exact, a copy may be born or die right at the dump,
// so one either way is allowed. At 30 s even the bricks, living 15 s, have long been replaced.
TEST_F(GadgetsRun, EverySpawnerKeepsItsSteadyNumberOfCopies) {
  const json dump = Dump(30);
  EXPECT_NEAR(LiveCopies(dump, "AirBubble"), 28, 1) << "one every 0.25 s, each living 7 s";
  EXPECT_LE(LiveCopies(dump, "iceBrick"), 6) << "one every 2.5 s, each living 15 s";
  EXPECT_GE(LiveCopies(dump, "iceBrick"), 5);
  // The two pipe shapes share one rhythm, so only their sum is steady.
  EXPECT_EQ(LiveCopies(dump, "PipeStraight") + LiveCopies(dump, "PipeCorner"), 5)
      << "one every 1.5 s, each living 8 s";
  EXPECT_EQ(LiveCopies(dump, "BlockingArea"), 1) << "the renewed area: one at a time";
  // The four balloon templates are likewise added up. The upper bound is what shows that some have
  // burst: with none lost there would be about 30.
  int balloons = 0;
  for (int n = 1; n <= 4; ++n) balloons += LiveCopies(dump, "BalloonS" + std::to_string(n));
  EXPECT_GT(balloons, 5) << "a balloon a second goes up";
  EXPECT_LT(balloons, 25) << "of the 30 let go, the first have burst on the spikes";
}

}  // namespace
