// The world flow played by the real binary, headless, as a player taps through it: from the menu
// into a level, the winning shot, the result pages and where their buttons lead, and what the
// store keeps of it, across scenes and across restarts of the game. The scripts are in
// tests/fixtures/worldflow, written for the design screen; they dump the scene at the moments
// the checks below look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;
using nlohmann::json;

const std::filesystem::path kScripts = std::filesystem::path(KS_FIXTURES_DIR) / "worldflow";

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// One thing a dump shows (see apptest::Seen) and what it should be.
struct Look {
  std::string dump;  // the file the script wrote
  std::string path;
  std::string what;
  std::string expected;
  std::string why;
};

// One start of the binary on the journey's store.
struct Visit {
  std::string scene;
  std::string script;
  double seconds;                    // a margin past the script's quit
  std::vector<std::string> inOrder;  // fragments the log must hold, in this order
  std::vector<std::string> never;    // fragments it must not hold
  std::vector<Look> looks;
};

struct Journey {
  std::string name;
  KeyValues seeded;  // `kickshot prefs set` before the first run
  std::vector<Visit> runs;
  KeyValues stored;  // `kickshot prefs get` after the last run; "" for a key never written
};

// What a journey left behind, read on the test's thread.
struct Outcome {
  std::vector<apptest::BinaryResult> results;
  std::vector<std::string> logs;
  std::vector<std::vector<std::string>> seen;  // per run, per look
  KeyValues stored;
};

// Plays a journey's runs one after another on one store of its own.
class Player {
 public:
  Outcome Play(const Journey& journey) {
    Outcome outcome;
    for (const auto& [key, value] : journey.seeded) store_.Set(key, value);
    for (size_t i = 0; i < journey.runs.size(); ++i) {
      const Visit& run = journey.runs[i];
      const std::string log = (dir_ / ("run" + std::to_string(i) + ".log")).string();
      outcome.results.push_back(
          RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--scene", run.scene, "--input",
                       (kScripts / run.script).string(), "--log", log, "--prefs",
                       store_.path().string(), "--seconds", std::to_string(run.seconds)},
                      dir_.path()));
      outcome.logs.push_back(ReadText(log));
      std::vector<std::string> seen;
      for (const Look& look : run.looks) {
        const std::filesystem::path file = dir_ / look.dump;
        const json dump = std::filesystem::exists(file) ? json::parse(ReadText(file)) : json();
        seen.push_back(apptest::Seen(dump, look.path, look.what));
      }
      outcome.seen.push_back(seen);
    }
    for (const auto& [key, value] : journey.stored)
      outcome.stored.emplace_back(key, store_.Stored(key));
    return outcome;
  }

 private:
  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
};

void ExpectInOrder(const std::string& log, const std::vector<std::string>& fragments) {
  size_t from = 0;
  for (const std::string& f : fragments) {
    const size_t at = log.find(f, from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "'" << f << "' missing, or out of order, in\n" << log;
      return;
    }
    from = at + f.size();
  }
}

// Paths of the level rig's pages and counters.
const std::string kCanvas = "LevelRig/Canvas/";
const std::string kComplete = kCanvas + "LevelCompletePage";
const std::string kFail = kCanvas + "LevelFailPage";
const std::string kRate = kCanvas + "RatePage";
const std::string kStarLit = kRate + "/RatePopUp/RateStar";  // + "<n>/Lit"

const std::string kMakerStore =
    "Opening https://play.google.com/store/apps/developer?id=Kickshot+Games";
const std::string kRatingAddress =
    "Opening https://play.google.com/store/apps/details?id=com.kickshot.game";

class WorldFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(apptest::ArtBuilt("panel.png"))
        << "no generated art next to " << KS_BINARY << ": build the 'assets' target";
  }
};

TEST_F(WorldFlow, ResultPagesCarryThePlayerOnAndTheStoreKeepsTheProgress) {
  const std::vector<Journey> journeys = {
      {"a first win opens Park level 2, in this run and after a restart",
       {},
       {{"MenuScene",
         "park1_win_next.txt",
         13.6,
         {"Loaded scene Level1", "Level Compelted", "level 1", kMakerStore, "Loaded scene Level2"},
         {"is locked", " error "},
         {{"complete.json", kComplete, "active", "true", "the goal opened the complete page"},
          {"complete.json", kComplete + "/Frame/CompleteLevelScore", "Text.text", "LevelScore :100",
           "the lob's one bounce"},
          {"complete.json", kComplete + "/Frame/CompleteTotalScore", "Text.text",
           "Total Score : 100", "the first points of a fresh install"},
          {"complete.json", kRate, "active", "false", "no rating after the first level"},
          {"next.json", "", "scene", "Level2", "the next button"}}},
        {"MenuScene",
         "park_level2_from_menu.txt",
         3,
         {"Loaded scene MenuScene", "Loaded scene Level2"},
         {"is locked", " error "},
         {{"level2.json", "", "scene", "Level2", "the restarted game let the player in"}}}},
       {{"Unlock_ParkLevels", "2"},
        {"SelectParkLevel", "2"},
        {"TotalScore", "100"},
        {"UnlockModes", "1"}}},

      {"the nineteenth Park win opens the Snow world at once",
       {{"Unlock_ParkLevels", "19"}, {"SelectMode", "1"}, {"SelectParkLevel", "19"}},
       {{"Level1",
         "park19_win_snow.txt",
         15.4,
         {"Level Compelted", "level 19", "Loaded scene MenuScene", "unlock1", "level is locked",
          "Loaded scene Level21"},
         {"Mode  is locked", " error "},
         {{"complete.json", kComplete, "active", "true", "the win"},
          {"snow.json", "Canvas/SnowLevelsPage", "active", "true", "the Snow page opened"},
          {"snow.json", "Canvas/ModeSelectionPage/WorldsFrame/SnowBtn/SnowWorldLock", "active",
           "false", "and its lock is gone"},
          {"snow1.json", "", "scene", "Level21", "Snow level 1 plays, level 2 did not"},
          {"snow1.json", kCanvas + "LevelText", "Text.text", "Level :21", "labelled"}}}},
       {{"Unlock_ParkLevels", "20"},
        {"UnlockModes", "2"},
        {"SelectMode", "2"},
        {"Unlock_SnowLevels", "1"},
        {"SelectSnowLevel", "21"}}},

      {"the nineteenth Snow win opens the Desert world",
       {{"UnlockModes", "2"},
        {"Unlock_ParkLevels", "20"},
        {"Unlock_SnowLevels", "19"},
        {"SelectMode", "2"},
        {"SelectSnowLevel", "39"}},
       {{"Level1",
         "snow39_win_desert.txt",
         15,
         {"Level Compelted", "Loaded scene MenuScene", "Loaded scene Level41"},
         {"is locked", " error "},
         {{"complete.json", kComplete, "active", "true", "the win"},
          {"desert.json", "Canvas/DesertLevelsPage", "active", "true", "the Desert page opened"},
          {"desert.json", "Canvas/ModeSelectionPage/WorldsFrame/DesertBtn/DesertWorldLock",
           "active", "false", "and its lock is gone"},
          {"desert1.json", "", "scene", "Level41", "Desert level 1 plays"}}}},
       {{"Unlock_SnowLevels", "20"},
        {"UnlockModes", "3"},
        {"SelectMode", "3"},
        {"Unlock_DesertLevels", "1"},
        {"SelectDesertLevel", "41"}}},

      {"Park level 2 asks for a rating on its first win of a run only",
       {{"Unlock_ParkLevels", "2"}, {"SelectMode", "1"}, {"SelectParkLevel", "2"}},
       {{"Level2",
         "park2_twice.txt",
         22.5,
         {"level 2", "rateCount4", kRatingAddress, "Loaded scene MenuScene", "Loaded scene Level2",
          "Level Compelted", "level 2"},
         {"rateCount5", " error "},
         {{"first.json", kRate, "active", "true", "the prompt came with the first win"},
          {"first.json", kStarLit + "1/Lit", "active", "false", "no star lit yet"},
          {"rated.json", kStarLit + "4/Lit", "active", "true", "four stars lit"},
          {"rated.json", kStarLit + "5/Lit", "active", "false", "and not the fifth"},
          {"rated.json", kRate + "/RatePopUp", "active", "true",
           "a good rating leaves the prompt up"},
          {"second.json", "", "scene", "Level2", "back in the same level"},
          {"second.json", kComplete, "active", "true", "won again"},
          {"second.json", kRate, "active", "false", "no second prompt in the run"}}}},
       // Replaying the level opens nothing more; both wins count towards the total.
       {{"Unlock_ParkLevels", "3"}, {"TotalScore", "750"}}},

      {"running out of throws fails the level, and retry plays it again",
       {{"SelectMode", "1"}, {"SelectParkLevel", "1"}},
       {{"Level1",
         "park1_fail_retry.txt",
         27.2,
         {"Loaded scene Level1", kMakerStore, "Loaded scene Level1"},
         {"Level Compelted", " error "},
         {{"failed.json", kFail, "active", "true", "the third spent throw failed the level"},
          {"failed.json", kComplete, "active", "false", "not completed"},
          {"failed.json", kCanvas + "BallsLeft", "active", "false", "the counters went"},
          {"retried.json", "", "scene", "Level1", "the same level"},
          {"retried.json", kFail, "active", "false", "started over"},
          {"retried.json", kCanvas + "BallsLeft", "Text.text", "3", "with all its throws"}}}},
       // The failed page writes nothing: the level stays the one to play.
       {{"SelectParkLevel", "1"}, {"TotalScore", ""}, {"Unlock_ParkLevels", ""}}},
  };

  std::vector<std::future<Outcome>> started;
  for (const Journey& j : journeys)
    started.push_back(std::async(std::launch::async, [&j] { return Player().Play(j); }));
  for (size_t i = 0; i < journeys.size(); ++i) {
    const Journey& journey = journeys[i];
    const Outcome outcome = started[i].get();
    SCOPED_TRACE(journey.name);
    for (size_t r = 0; r < journey.runs.size(); ++r) {
      const Visit& run = journey.runs[r];
      SCOPED_TRACE(run.script);
      ASSERT_EQ(outcome.results[r].exitCode, 0) << outcome.results[r].err;
      ExpectInOrder(outcome.logs[r], run.inOrder);
      const std::string gameLog = apptest::WithoutAdNotReadyLines(outcome.logs[r]);
      for (const std::string& f : run.never)
        EXPECT_EQ(gameLog.find(f), std::string::npos) << "'" << f << "' in\n" << outcome.logs[r];
      for (size_t l = 0; l < run.looks.size(); ++l) {
        const Look& look = run.looks[l];
        EXPECT_EQ(outcome.seen[r][l], look.expected)
            << look.why << ": " << look.path << " " << look.what << " in " << look.dump;
      }
    }
    for (size_t k = 0; k < journey.stored.size(); ++k)
      EXPECT_EQ(outcome.stored[k].second, journey.stored[k].second) << journey.stored[k].first;
  }
}

// The last level of the game won with its committed solution: the complete page says the game is
// finished, and its next button leads to the Desert page, which says no more levels are built.
TEST_F(WorldFlow, TheLastLevelEndsTheGameOnTheDesertPage) {
  ScratchDir dir;
  const std::filesystem::path solution =
      std::filesystem::path(KS_CONTENT_DIR) / "solutions" / "Level60.txt";
  std::string script;
  double quitAt = -1;
  std::istringstream lines(ReadText(solution));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    double at = 0;
    std::string event;
    if ((words >> at >> event) && event == "quit") {
      quitAt = at;  // the solver quits 3.5 s after the goal: the page has just opened
      continue;
    }
    script += line + "\n";
  }
  ASSERT_GT(quitAt, 0) << "no quit line in " << solution;
  auto at = [&](double late) { return std::to_string(quitAt + late) + " "; };
  script += at(1.0) + "dump complete.json\n" + at(1.1) + "tap CompleteNextBtn\n" + at(2.6) +
            "dump desert.json\n" + at(2.7) + "quit\n";
  const std::filesystem::path scriptFile = dir / "end.txt";
  std::ofstream(scriptFile) << script;

  apptest::PrefsDb store{dir / "progress.db", dir.path()};
  for (const auto& [key, value] : KeyValues{{"UnlockModes", "3"},
                                            {"Unlock_ParkLevels", "20"},
                                            {"Unlock_SnowLevels", "20"},
                                            {"Unlock_DesertLevels", "20"},
                                            {"SelectMode", "3"},
                                            {"SelectDesertLevel", "60"}})
    store.Set(key, value);
  const std::string log = (dir / "run.log").string();
  const apptest::BinaryResult run = RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--scene", "Level60", "--input",
       scriptFile.string(), "--log", log, "--prefs", store.path().string(), "--seconds",
       // A cap only: the script quits by itself, and its times count again from each throw's
       // "wait ready", so the run is longer than its last time by the waits before it.
       "120"},
      dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = ReadText(log);
  ExpectInOrder(text, {"Level Compelted", "game complete", "Loaded scene MenuScene"});
  EXPECT_EQ(apptest::WithoutAdNotReadyLines(text).find(" error "), std::string::npos) << text;
  const json complete = json::parse(ReadText(dir / "complete.json"));
  EXPECT_EQ(apptest::Seen(complete, kComplete + "/Title", "Text.text"), "Game Complete!");
  const json desert = json::parse(ReadText(dir / "desert.json"));
  EXPECT_EQ(apptest::Seen(desert, "Canvas/DesertLevelsPage", "active"), "true");
  EXPECT_EQ(apptest::Seen(desert, "Canvas/Notice/NoticeBox/NoticeText", "Text.text"),
            "More levels are coming soon");
  EXPECT_EQ(store.Stored("SelectDesertLevel"), "60") << "no level past the last is chosen";
}

}  // namespace
