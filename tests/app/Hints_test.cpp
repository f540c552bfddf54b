// A level's hints as a player meets them, through the real binary: the pause page offers a hint
// only after the level's failed page was shown twice (in either flow), the steps come one a press
// and in order, each shows in the level (the ring over the target, the ghost of the first throw,
// the demonstration), a step once taken shows from the level's start on later plays, and a win
// after the whole solution was shown earns one star. The store is the player's: a run's counts
// are read back from it, and later runs play on with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::ScratchDir;
using apptest::Seen;

const std::filesystem::path kSolutions = std::filesystem::path(KS_CONTENT_DIR) / "solutions";

const std::string kButton = "LevelRig/Canvas/PausePage/HintButton";
const std::string kLabel = kButton + "/Label";
const std::string kSettings = "LevelRig/Canvas/PausePage/PauseSettingsButton";
const std::string kRing = "LevelRig/Hints/Ring";
const std::string kGhost = "LevelRig/Hints/Ghost";

// A throw straight up that comes down by the kicker: about when its 6 s run out, the throw is
// spent. Three of them, each once the launcher takes input again, fail a level of three throws;
// its failed page is up 9 s after the third.
const std::string kMiss = "0 down 354 600\n0.05 move 354 606\n0.2 move 354 622\n0.35 up\n";
const std::string kFailLevel = kMiss + "0.4 wait ready\n" + kMiss + "0.4 wait ready\n" + kMiss +
                               "9 dump failed.json\n9.1 quit\n";

// The pause page opened and closed before the first throw, dumped while it is open.
const std::string kLookAtPause = "0.5 key back\n0.7 dump paused.json\n0.9 key back\n";

void Seed(const std::filesystem::path& store, const std::map<std::string, int>& values) {
  engine::Prefs prefs(store, std::chrono::hours(1));
  for (const auto& [key, value] : values) prefs.SetInt(key, value);
  ASSERT_TRUE(prefs.Save());
}

std::optional<int> Stored(const std::filesystem::path& store, const std::string& key) {
  engine::Prefs prefs(store, std::chrono::hours(1));
  if (!prefs.HasKey(key)) return std::nullopt;
  return prefs.GetInt(key);
}

nlohmann::json Dump(const ScratchDir& dir, const std::string& name) {
  const std::string text = ReadText(dir / name);
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

// One run of the binary on the store in `dir`; the log is returned.
std::string Play(const ScratchDir& dir, const std::string& flow, const std::string& level,
                 const std::string& script, const std::string& screen = "1280x800") {
  std::filesystem::remove(dir / "run.log");  // the log of this run only
  const std::filesystem::path file = dir.Write("script.txt", script);
  const apptest::BinaryResult r = apptest::RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--flow", flow, "--scene", level, "--input",
       file.string(), "--log", (dir / "run.log").string(), "--prefs", (dir / "prefs.db").string(),
       "--screen", screen, "--seconds", "60"},
      dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadText(dir / "run.log");
}

// The position of a dumped object, as the dump writes it.
std::optional<std::vector<float>> PositionOf(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = apptest::FindObject(dump, path);
  if (!o || !o->contains("position")) return std::nullopt;
  return (*o)["position"].get<std::vector<float>>();
}

// The lines of `log` holding `fragment`, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& fragment) {
  std::vector<std::string> out;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (Has(line, fragment)) out.push_back(line.substr(line.find(fragment)));
  return out;
}

TEST(HintRuns, TheHintIsOfferedOnlyOnceTheFailedPageWasShownTwiceInEitherFlow) {
  for (const std::string flow : {"world", "picked"}) {
    SCOPED_TRACE(flow + " flow");
    ScratchDir dir;
    // Two plays that look at the pause page and then fail the level; a third that only looks.
    for (int play = 1; play <= 2; ++play) {
      SCOPED_TRACE("play " + std::to_string(play));
      Play(dir, flow, "Level1", kLookAtPause + "1 wait ready\n" + kFailLevel);
      EXPECT_EQ(Seen(Dump(dir, "paused.json"), kButton, "active"), "false");
      // The settings button then has the row to itself, in its middle.
      EXPECT_EQ(Seen(Dump(dir, "paused.json"), kSettings, "RectTransform.anchoredPosition"),
                "[0.0,-150.0]");
      EXPECT_EQ(Seen(Dump(dir, "failed.json"), "LevelRig/Canvas/LevelFailPage", "active"), "true");
      EXPECT_EQ(Stored(dir / "prefs.db", "FailPages_L1"), play);
    }
    Play(dir, flow, "Level1", kLookAtPause + "1 quit\n");
    const nlohmann::json paused = Dump(dir, "paused.json");
    EXPECT_EQ(Seen(paused, kButton, "active"), "true");
    EXPECT_EQ(Seen(paused, kLabel, "Text.text"), "Hint 1 of 3");
    EXPECT_EQ(Seen(paused, kSettings, "RectTransform.anchoredPosition"), "[150.0,-150.0]")
        << "beside the hint";
    // Looking is not taking: nothing is kept until the button is pressed.
    EXPECT_EQ(Stored(dir / "prefs.db", "Hints_L1"), std::nullopt);
    // The failed pages of one level earn no hints for another.
    Play(dir, flow, "Level2", kLookAtPause + "1 quit\n");
    EXPECT_EQ(Seen(Dump(dir, "paused.json"), kButton, "active"), "false");
  }
}

// Level4's first throw must drop into the bumper's pit: the level marks the pit, so the ring is
// there and not on the goal.
TEST(HintRuns, EachPressTakesTheNextStepShowsItAndKeepsIt) {
  ScratchDir dir;
  Seed(dir / "prefs.db", {{"FailPages_L4", 2}});
  const std::string log = Play(dir, "world", "Level4",
                               "0 wait ready\n"
                               "0.5 key back\n0.6 dump pause1.json\n0.7 tap HintButton\n"
                               "1.0 dump step1.json\n"
                               "1.5 key back\n1.6 dump pause2.json\n1.7 tap HintButton\n"
                               "2.0 dump step2.json\n"
                               "2.5 key back\n2.6 dump pause3.json\n2.7 tap HintButton\n"
                               "3.5 quit\n");
  struct Step {
    std::string pause, label, shown;
    std::string ring, ghost;
    int kept;
  };
  const std::vector<Step> steps = {
      {"pause1.json", "Hint 1 of 3", "step1.json", "true", "false", 1},
      {"pause2.json", "Hint 2 of 3", "step2.json", "true", "true", 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    EXPECT_EQ(Seen(Dump(dir, s.pause), kLabel, "Text.text"), s.label);
    const nlohmann::json shown = Dump(dir, s.shown);
    // The press closed the page and the level plays on.
    EXPECT_EQ(Seen(shown, "LevelRig/Canvas/PausePage", "active"), "false");
    EXPECT_EQ(Seen(shown, kRing, "active"), s.ring);
    EXPECT_EQ(Seen(shown, kGhost, "active"), s.ghost);
  }
  const std::optional<std::vector<float>> ring = PositionOf(Dump(dir, "step1.json"), kRing);
  ASSERT_TRUE(ring);
  EXPECT_NEAR((*ring)[0], 8.65, 0.01) << "over the bumper's pit";
  EXPECT_NEAR((*ring)[1], -5.0, 0.01);

  // The ghost leaves the launcher up and to the right, toward the pit by the far wall, and rises
  // at first: the throw is a lob.
  const nlohmann::json step2 = Dump(dir, "step2.json");
  const std::optional<std::vector<float>> launcher =
      PositionOf(step2, "LevelRig/PlayerRig/BallPoint");
  const std::optional<std::vector<float>> first = PositionOf(step2, kGhost + "/Dot1");
  const std::optional<std::vector<float>> third = PositionOf(step2, kGhost + "/Dot3");
  ASSERT_TRUE(launcher && first && third);
  EXPECT_GT((*first)[0], (*launcher)[0]);
  EXPECT_GT((*first)[1], (*launcher)[1]);
  EXPECT_GT((*third)[0], (*first)[0]);
  EXPECT_GT((*third)[1], (*first)[1]);

  EXPECT_EQ(Seen(Dump(dir, "pause3.json"), kLabel, "Text.text"), "Hint 3 of 3");
  EXPECT_EQ(LinesWith(log, "hint "),
            (std::vector<std::string>{"hint 1 of 3 for level 4: the target marked",
                                      "hint 2 of 3 for level 4: the first throw's path",
                                      "hint 3 of 3 for level 4: the solution played"}));
  EXPECT_EQ(Stored(dir / "prefs.db", "Hints_L4"), 3);

  // All three taken: the steps shown in the level are there from its start, and the button
  // offers the demonstration again without counting past three.
  const std::string again = Play(dir, "world", "Level4",
                                 "0.2 dump start.json\n0.3 wait ready\n"
                                 "0.5 key back\n0.6 dump pause.json\n0.7 tap HintButton\n"
                                 "1.5 quit\n");
  const nlohmann::json start = Dump(dir, "start.json");
  EXPECT_EQ(Seen(start, kRing, "active"), "true");
  EXPECT_EQ(Seen(start, kGhost, "active"), "true");
  EXPECT_EQ(Seen(Dump(dir, "pause.json"), kLabel, "Text.text"), "Hint 3 of 3");
  EXPECT_EQ(LinesWith(again, "hint "),
            (std::vector<std::string>{"hint 3 of 3 for level 4: the solution played"}));
  EXPECT_EQ(Stored(dir / "prefs.db", "Hints_L4"), 3);
}

// The third step plays the solution on the level from its start, on the screen in use, and the
// level then starts again for the player: the win in the demonstration is not the player's, so
// it keeps no stars, scores and unlocks nothing.
TEST(HintRuns, TheLastStepPlaysTheSolutionAndKeepsNothingOfIt) {
  for (const std::string screen : {"1280x800", "2400x1080"}) {
    SCOPED_TRACE(screen);
    ScratchDir dir;
    Seed(dir / "prefs.db", {{"FailPages_L4", 2}, {"Hints_L4", 2}});
    const std::string log = Play(dir, "world", "Level4",
                                 "0 wait ready\n0.5 key back\n0.7 tap HintButton\n"
                                 "12 dump after.json\n12.1 quit\n",
                                 screen);
    EXPECT_EQ(LinesWith(log, "Loaded scene"),
              (std::vector<std::string>{"Loaded scene Level4", "Loaded scene Level4",
                                        "Loaded scene Level4"}))
        << "the level, the demonstration, the level again";
    EXPECT_TRUE(Has(log, "replay of Level4: 1 throws")) << log;
    EXPECT_TRUE(Has(log, "Level Compelted")) << "the solution wins";
    EXPECT_FALSE(Has(log, "refused")) << log;
    const nlohmann::json after = Dump(dir, "after.json");
    EXPECT_EQ(Seen(after, "LevelRig/Canvas/LevelCompletePage", "active"), "false");
    EXPECT_EQ(Seen(after, "LevelRig/Canvas/BallsLeft", "Text.text"), "3");
    for (const std::string key : {"Stars_L4", "TotalScore", "Unlock_ParkLevels"})
      EXPECT_EQ(Stored(dir / "prefs.db", key), std::nullopt) << key;
    EXPECT_EQ(Stored(dir / "prefs.db", "Hints_L4"), 3);
    EXPECT_EQ(Stored(dir / "prefs.db", "FailPages_L4"), 2);
  }
}

TEST(HintRuns, StepsAlreadyTakenShowFromTheLevelsStart) {
  struct Case {
    std::string what, level;
    int taken;
    std::string ring, ghost;
    std::vector<float> ringAt;  // empty: not looked at
  };
  // Level1 marks nothing: the ring is over the goal's mouth (the goal stands at 12, -5.85; its net
  // is 0.1 in and 0.75 up).
  const std::vector<Case> cases = {
      {"none taken", "Level1", 0, "false", "false", {}},
      {"the first", "Level1", 1, "true", "false", {12.1f, -5.1f}},
      {"the first two", "Level1", 2, "true", "true", {12.1f, -5.1f}},
      {"all three, on a level that marks a buzzer", "Level13", 3, "true", "true", {-4.6f, 0.36f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string number = c.level.substr(5);
    Seed(dir / "prefs.db", {{"FailPages_L" + number, 2}, {"Hints_L" + number, c.taken}});
    Play(dir, "world", c.level, "0.5 dump start.json\n0.6 quit\n");
    const nlohmann::json start = Dump(dir, "start.json");
    EXPECT_EQ(Seen(start, kRing, "active"), c.ring);
    EXPECT_EQ(Seen(start, kGhost, "active"), c.ghost);
    if (c.ringAt.empty()) continue;
    const std::optional<std::vector<float>> ring = PositionOf(start, kRing);
    ASSERT_TRUE(ring);
    EXPECT_NEAR((*ring)[0], c.ringAt[0], 0.05);
    EXPECT_NEAR((*ring)[1], c.ringAt[1], 0.05);
  }
}

// The committed win of Level1 is its first throw: three stars, unless the whole solution was
// shown before it.
TEST(HintRuns, AWinAfterTheWholeSolutionWasShownEarnsOneStar) {
  std::string win;
  std::istringstream solution(ReadText(kSolutions / "Level1.txt"));
  for (std::string line; std::getline(solution, line);)
    if (!line.empty() && line[0] != '#' && !Has(line, " quit")) win += line + "\n";
  win += "9.5 quit\n";
  struct Case {
    std::string what;
    int taken;
    std::string logLine;
    int kept;
  };
  const std::vector<Case> cases = {
      {"two hints taken", 2, "stars 3 for level 1 won on throw 1", 3},
      {"the solution shown", 3, "stars 1 for level 1 won on throw 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    Seed(dir / "prefs.db", {{"FailPages_L1", 2}, {"Hints_L1", c.taken}});
    const std::string log = Play(dir, "world", "Level1", win);
    EXPECT_TRUE(Has(log, c.logLine)) << log;
    EXPECT_EQ(Stored(dir / "prefs.db", "Stars_L1"), c.kept);
  }
}

// The ring is drawn where a player looks for it, on the small screen and the wide one: the
// screenshot of a level with the first hint taken holds the ring's yellow around the target, the
// same level without it none.
TEST(HintRuns, TheRingIsDrawnOnEveryScreen) {
  const auto ringYellow = [](apptest::Rgb p) {
    return std::abs(p.r - 0xff) < 24 && std::abs(p.g - 0xd8) < 24 && std::abs(p.b - 0x4a) < 40;
  };
  for (const std::string screen : {"1280x800", "2400x1080"}) {
    SCOPED_TRACE(screen);
    std::vector<apptest::Picture> shots;
    for (const int taken : {0, 1}) {
      ScratchDir dir;
      Seed(dir / "prefs.db", {{"FailPages_L4", 2}, {"Hints_L4", taken}});
      Play(dir, "world", "Level4", "0 wait ready\n0.1 screenshot shot.png\n0.2 quit\n", screen);
      shots.emplace_back(dir / "shot.png");
      ASSERT_TRUE(shots.back().ok());
    }
    // The pixels the ring turned its yellow (the score and the bumper's star are yellow too, in
    // both shots alike), and where they are on the screen.
    int n = 0;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < shots[1].height(); y += 2)
      for (int x = 0; x < shots[1].width(); x += 2)
        if (ringYellow(shots[1].At(x, y)) && !ringYellow(shots[0].At(x, y))) {
          ++n;
          sumX += x;
          sumY += y;
        }
    // A ring some 2.5 units across with a yellow band: hundreds of sampled pixels, around the
    // bumper's pit low by the far wall, in the right half of the screen and its lower part.
    EXPECT_GT(n, 300);
    ASSERT_GT(n, 0);
    EXPECT_GT(sumX / n, shots[1].width() / 2.0);
    EXPECT_GT(sumY / n, shots[1].height() * 0.7);
  }
}

}  // namespace
