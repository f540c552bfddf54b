// The Park levels 1-3 played by the real binary, headless, from the committed input scripts in
// tests/fixtures/levels: each winning script completes its level, and the rules of a level's
// road (a spent throw, the failed ending, pause, the opening wait, a pass) show up where a player
// or a tester would see them: the log, scene dumps taken at chosen moments, and the store.
//
// Moments are given in game seconds from the start of the run. The scripts say when their
// throws are released; a ball leaves 0.15 s (and a frame or two) after its release, so a script's
// comment names the launch times the checks below are measured from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;
using nlohmann::json;

const std::filesystem::path kScripts = std::filesystem::path(KS_FIXTURES_DIR) / "levels";

// The long runs are played on a quarter of the design screen: a quarter of the pixels to draw,
// the same game. Their scripts are written in its pixels.
const std::string kSmallScreen = "640x400";

// --- running a level ----------------------------------------------------------------------------

struct Event {
  double time;
  std::string line;
};

// The events of a script, one per line without comments, in time order. The binary wants times
// that never decrease, so a test's own dumps and taps are merged in rather than appended.
std::string MergedScript(const std::filesystem::path& file, std::vector<Event> extra) {
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    double time = 0;
    if (words >> time) extra.push_back({time, line});
  }
  std::stable_sort(extra.begin(), extra.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  std::string text;
  for (const Event& e : extra) text += e.line + "\n";
  return text;
}

std::string Seconds(double t) {
  std::ostringstream s;
  s << t;
  return s.str();
}

// A script line: "<time> <event>".
Event At(double t, const std::string& event) { return {t, Seconds(t) + " " + event}; }

// One headless run: the scene, the script with the test's own events merged in, the store.
class LevelRun {
 public:
  struct Setup {
    std::string scene;
    std::string script;                              // a file of tests/fixtures/levels
    double seconds = 10;                             // game seconds to play
    std::string screen;                              // empty: the design screen
    std::vector<double> dumpsAt;                     // a dump "<time>.json" at each of these times
    std::vector<Event> taps;                         // further events ("tap PauseButton")
    std::vector<std::pair<std::string, int>> store;  // values set before the run
  };

  explicit LevelRun(const Setup& setup) {
    for (const auto& [key, value] : setup.store) store_.Set(key, std::to_string(value));
    std::vector<Event> extra = setup.taps;
    for (double t : setup.dumpsAt) extra.push_back(At(t, "dump " + DumpName(t)));
    dir_.Write("in.txt", MergedScript(kScripts / setup.script, extra));
    const std::string input = (dir_ / "in.txt").string(), log = (dir_ / "run.log").string();
    std::vector<std::string> args = {"--headless", "--content", KS_CONTENT_DIR, "--scene",
                                     setup.scene,  "--input",   input};
    args.insert(args.end(), {"--log", log, "--prefs", store_.path().string(), "--seconds",
                             Seconds(setup.seconds)});
    if (!setup.screen.empty()) args.insert(args.end(), {"--screen", setup.screen});
    result_ = RunKickshot(args, dir_.path());
  }

  const apptest::BinaryResult& result() const { return result_; }
  const apptest::PrefsDb& store() const { return store_; }
  std::string Log() const { return ReadText(dir_ / "run.log"); }

  json Dump(double t) const {
    const std::filesystem::path file = dir_ / DumpName(t);
    if (!std::filesystem::exists(file)) return json();
    return json::parse(ReadText(file));
  }

 private:
  static std::string DumpName(double t) { return Seconds(t) + ".json"; }
  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "prefs.db", dir_.path()};
  apptest::BinaryResult result_;
};

// The runs of a table side by side: each is a process of its own in a folder of its own.
std::vector<std::unique_ptr<LevelRun>> RunAll(const std::vector<LevelRun::Setup>& setups) {
  std::vector<std::future<std::unique_ptr<LevelRun>>> started;
  for (const LevelRun::Setup& s : setups)
    started.push_back(
        std::async(std::launch::async, [s] { return std::make_unique<LevelRun>(s); }));
  std::vector<std::unique_ptr<LevelRun>> runs;
  for (auto& f : started) runs.push_back(f.get());
  return runs;
}

struct Check {
  double at;         // the dump's time
  std::string path;  // the object
  std::string what;  // see apptest::Seen
  std::string expected;
  std::string why;
};

// The moments the checks look at, each dumped once.
std::vector<double> DumpTimes(const std::vector<Check>& checks) {
  std::vector<double> times;
  for (const Check& c : checks)
    if (std::find(times.begin(), times.end(), c.at) == times.end()) times.push_back(c.at);
  return times;
}

void ExpectChecks(const LevelRun& run, const std::vector<Check>& checks) {
  for (const Check& c : checks) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(apptest::Seen(run.Dump(c.at), c.path, c.what), c.expected)
        << c.path << " " << c.what << " at " << c.at << " s";
  }
}

// Paths of the rig every level places.
const std::string kCanvas = "LevelRig/Canvas/";
const std::string kThrowsLeft = kCanvas + "BallsLeft";
const std::string kFailPage = kCanvas + "LevelFailPage";
const std::string kCompletePage = kCanvas + "LevelCompletePage";
const std::string kPausePage = kCanvas + "PausePage";
const std::string kPauseButton = kCanvas + "PauseButton";
const std::string kLauncher = "LevelRig/PlayerRig/BallPoint";

class Levels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(apptest::ArtBuilt("bg_park.png"))
        << "no generated art next to " << KS_BINARY << ": build the 'assets' target";
  }
};

// --- winning ------------------------------------------------------------------------------------

struct Win {
  std::string scene;
  double completeAt;  // 3 s after the goal the complete page is up
  int score;          // the bounce points of the winning throws
  std::vector<Check> more;
};

TEST_F(Levels, EachWinningScriptCompletesItsLevel) {
  const std::vector<Win> wins = {
      // one bounce, at 3-4 m/s
      {"Level1", 9.3, 100, {}},
      // off the roof's underside and about the net
      {"Level2", 8.9, 375, {}},
      // the pass bounces twice on its way to the teammate; then the teammate's high lob
      {"Level3",
       13.6,
       825,
       {{13.6, kThrowsLeft, "Text.text", "4", "the pass and the goal spent no throw"},
        {13.6, kLauncher, "active", "false", "the kicker passed"},
        {13.6, "PlayerRig2/BallPoint", "active", "true", "the teammate took over"},
        {13.6, "PlayerRig2/MyPlayer1", "active", "true", "the teammate turned to the goal"},
        {13.6, "PlayerRig2/MyPlayer2", "active", "false", "the teammate turned to the goal"}}},
  };
  std::vector<LevelRun::Setup> setups;
  for (const Win& w : wins)
    setups.push_back({.scene = w.scene,
                      .script = w.scene + "_win.txt",
                      .seconds = w.completeAt + 0.1,
                      .dumpsAt = {w.completeAt}});
  const auto runs = RunAll(setups);
  for (size_t i = 0; i < wins.size(); ++i) {
    const Win& w = wins[i];
    const LevelRun& run = *runs[i];
    SCOPED_TRACE(w.scene);
    if (run.result().exitCode != 0) {
      ADD_FAILURE() << "the run failed: " << run.result().err;
      continue;
    }
    EXPECT_TRUE(Has(run.Log(), "Level Compelted")) << run.Log();
    EXPECT_EQ(run.store().Stored("Score"), std::to_string(w.score));
    std::vector<Check> checks = {
        {w.completeAt, kCompletePage, "active", "true", "the level is complete"},
        {w.completeAt, kFailPage, "active", "false", "and not failed"},
        {w.completeAt, kPauseButton, "active", "false", "the result page hides the controls"},
        {w.completeAt, kCanvas + "ScoreText", "Text.text", "Score" + std::to_string(w.score),
         "the counter showed the stored score"},
    };
    checks.insert(checks.end(), w.more.begin(), w.more.end());
    ExpectChecks(run, checks);
  }
}

// --- the road of a level ------------------------------------------------------------------------

struct Road {
  std::string name;
  std::string script;  // Level1, on the small screen
  double seconds;
  std::vector<Event> taps;
  std::vector<Check> checks;
  bool completes;
};

TEST_F(Levels, ThrowsFailureAndPauseFollowTheLevelsClock) {
  // Level1 gives three throws. The misses of Level1_three_misses.txt leave at about 3.85, 11.05
  // and 18.25 s, so their throws are spent at about 10.40, 17.60 and 24.80 s.
  const std::vector<Road> roads = {
      {"three misses",
       "Level1_three_misses.txt",
       25.2,
       {},
       {{10.3, kThrowsLeft, "Text.text", "3", "6.45 s after the first launch: not spent yet"},
        {10.3, kLauncher + "/Ball", "active", "false", "no ball rests at the launcher yet"},
        {10.5, kThrowsLeft, "Text.text", "2", "6.65 s after it: spent"},
        {10.5, kLauncher + "/Ball", "active", "true", "and the launcher re-armed"},
        {24.9, kThrowsLeft, "Text.text", "0", "the last throw is spent"},
        {24.9, kFailPage, "active", "false", "0.1 s later the level has not failed yet"},
        {25.15, kFailPage, "active", "true", "0.35 s later it has"},
        {25.15, kThrowsLeft, "active", "false", "the failed page hides the counters"},
        {25.15, kPauseButton, "active", "false", "and the pause button"}},
       false},
      {"pause during the failure",
       "Level1_three_misses.txt",
       27.6,
       {At(24.86, "tap PauseButton"), At(27.01, "tap ResumeButton")},
       {{26.5, kPausePage, "active", "true", "paused 0.06 s after the last throw was spent"},
        {26.5, kFailPage, "active", "false", "1.7 s later the failure still waits"},
        {27.5, kPausePage, "active", "false", "resumed"},
        {27.5, kFailPage, "active", "true", "and the failure went on"}},
       false},
      {"a goal with the last throw",
       "Level1_last_throw_goal.txt",
       25.3,
       {},
       {{25.2, kCompletePage, "active", "true", "the goal completes the level"},
        {25.2, kFailPage, "active", "false", "past the moment the throw would have been spent"},
        {25.2, kThrowsLeft, "Text.text", "1", "only the misses were spent"}},
       true},
  };
  std::vector<LevelRun::Setup> setups;
  for (const Road& r : roads)
    setups.push_back({.scene = "Level1",
                      .script = r.script,
                      .seconds = r.seconds,
                      .screen = kSmallScreen,
                      .dumpsAt = DumpTimes(r.checks),
                      .taps = r.taps});
  const auto runs = RunAll(setups);
  for (size_t i = 0; i < roads.size(); ++i) {
    const Road& r = roads[i];
    const LevelRun& run = *runs[i];
    SCOPED_TRACE(r.name);
    if (run.result().exitCode != 0) {
      ADD_FAILURE() << "the run failed: " << run.result().err;
      continue;
    }
    EXPECT_EQ(Has(run.Log(), "Level Compelted"), r.completes) << run.Log();
    ExpectChecks(run, r.checks);
  }
}

TEST_F(Levels, OnlyTheFirstLevelOfARunWaitsForTheCamera) {
  const std::vector<Check> checks = {
      {2.0, kLauncher, "BallSoccer.isBallThrown", "false",
       "a drag in the first 3 s throws nothing"},
      {2.0, kLauncher, "BallSoccer.ball", "null", "it does not even start an aim"},
      {4.2, kLauncher, "BallSoccer.isBallThrown", "true", "the same drag after 3 s throws"},
      {6.2, "", "scene", "Level1", "retry played the level again"},
      {6.2, kLauncher, "BallSoccer.isBallThrown", "true", "which throws 0.65 s after loading"},
  };
  // The store names Park level 2, but retry plays the level on the screen.
  LevelRun run({.scene = "Level1",
                .script = "Level1_gate_then_retry.txt",
                .seconds = 6.3,
                .screen = kSmallScreen,
                .dumpsAt = DumpTimes(checks),
                .store = {{"SelectMode", 1}, {"SelectParkLevel", 2}}});
  ASSERT_EQ(run.result().exitCode, 0) << run.result().err;
  EXPECT_FALSE(Has(run.Log(), "Loaded scene Level2")) << run.Log();
  ExpectChecks(run, checks);
}

}  // namespace
