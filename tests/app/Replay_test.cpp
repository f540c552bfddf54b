// Replays as a player meets them, through the real binary: a won level keeps its throws as the
// level's best run; the complete page plays it again from the level's start, the same game to the
// frame, and a tap ends it back on the page; the run's code goes to the clipboard, and another
// copy of the game (`kickshot replay CODE`) plays it on a store of its own and tells whether it
// wins, refusing a code that is damaged, made for another version of the level, or not a win.
// Nothing a replay plays is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/common/Assists.h"
#include "game/common/ReplayCode.h"
#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::ScratchDir;
using apptest::Seen;

const std::filesystem::path kSolutions = std::filesystem::path(KS_CONTENT_DIR) / "solutions";

// A pull of a few pixels: the ball drops at the kicker's feet and the throw is spent.
const std::string kMiss =
    "0.3 wait ready\n0 down 500 400\n0.05 move 494 400\n0.1 move 490 400\n0.2 up\n";

// Level1's committed one-throw win (after `misses` missed throws), timed from the launcher's
// ready moment; what follows is timed from there too. Its complete page is up 7.8 s after it.
std::string Level1Win(int misses = 0) {
  std::string script;
  for (int i = 0; i < misses; ++i) script += kMiss;
  std::istringstream solution(ReadText(kSolutions / "Level1.txt"));
  for (std::string line; std::getline(solution, line);) {
    if (line.empty() || line[0] == '#' || line.find(" quit") != std::string::npos) continue;
    if (misses > 0 && line == "0 wait ready") line = "0.3 wait ready";
    script += line + "\n";
  }
  return script;
}

struct Played {
  apptest::BinaryResult result;
  std::string log;
};

Played PlayLevel1(const ScratchDir& dir, const std::string& script,
                  const std::string& flow = "world") {
  dir.Write("play.txt", script);
  Played run;
  run.result = apptest::RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--flow", flow, "--scene", "Level1", "--input",
       "play.txt", "--log", "run.log", "--prefs", "p.db", "--seconds", "60"},
      dir.path());
  run.log = ReadText(dir / "run.log");
  return run;
}

Played Replay(const ScratchDir& dir, const std::string& code, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"replay",       code,    "--content",
                                   KS_CONTENT_DIR, "--log", "replay.log"};
  args.insert(args.end(), extra.begin(), extra.end());
  Played run;
  run.result = apptest::RunKickshot(args, dir.path());
  run.log = ReadText(dir / "replay.log");
  return run;
}

std::string BestRun(const std::filesystem::path& store) {
  engine::Prefs prefs(store, std::chrono::hours(1));
  return prefs.GetString("BestRun_L1");
}

// Every key and value of the store, as `kickshot prefs list` prints them.
std::string Listing(const ScratchDir& dir, const std::string& store) {
  return apptest::RunKickshot({"prefs", "list", "--prefs", store}, dir.path()).out;
}

size_t Occurrences(const std::string& text, const std::string& fragment) {
  size_t n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++n;
  return n;
}

nlohmann::json Parsed(const std::filesystem::path& file) {
  const std::string text = ReadText(file);
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

TEST(Replay, ACodePlaysInAFreshCopyToTheStateOfTheWinItRecords) {
  ScratchDir dir;
  const Played won = PlayLevel1(dir, Level1Win() + "4.6 dump won.json\n5 quit\n");
  ASSERT_EQ(won.result.exitCode, 0) << won.result.err;
  const std::string code = BestRun(dir / "p.db");
  ASSERT_EQ(code.rfind("KS1-", 0), 0u) << "a win keeps its run as the level's best: " << code;

  ScratchDir other;
  other.Write("dump.txt", "0 wait ready\n4.6 dump replayed.json\n");
  const Played replayed = Replay(other, code, {"--input", "dump.txt", "--prefs", "theirs.db"});
  EXPECT_EQ(replayed.result.exitCode, 0) << replayed.result.err;
  EXPECT_TRUE(Has(replayed.result.out, "replay wins Level1 in 1 throw, score 550"))
      << replayed.result.out;
  const nlohmann::json original = Parsed(dir / "won.json");
  ASSERT_TRUE(original.is_object());
  // Every object where it was, every field as it was: the ball in the net, the launcher, the
  // dots, the camera, the score on screen. Only the line saying a replay is playing differs.
  nlohmann::json seen = Parsed(other / "replayed.json");
  ASSERT_TRUE(seen.is_object());
  for (nlohmann::json& rig : seen["objects"])
    if (rig.value("name", "") == "LevelRig")
      for (nlohmann::json& child : rig["children"])
        if (child.value("name", "") == "Canvas")
          for (nlohmann::json& element : child["children"])
            if (element.value("name", "") == "ReplayBanner") {
              EXPECT_TRUE(element["active"].get<bool>()) << "the replay says it is one";
              element["active"] = false;
            }
  EXPECT_EQ(seen, original);
  EXPECT_FALSE(std::filesystem::exists(other / "theirs.db")) << "a replay writes no store";
}

TEST(Replay, ACodeWinsInAWindowAsItDidHeadless) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir dir;
  ASSERT_EQ(PlayLevel1(dir, Level1Win() + "5 quit\n").result.exitCode, 0);
  const std::string code = BestRun(dir / "p.db");
  // A window's frames are all one length too: the same presses on the same frames win again.
  const apptest::BinaryResult r = apptest::RunKickshotInWindow(
      apptest::WithQuietAds({"replay", code, "--window", "--content", KS_CONTENT_DIR, "--log",
                             (dir / "window.log").string()}),
      dir.path(), "1280x800", 420, 90);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "replay wins Level1 in 1 throw, score 550")) << r.out;
  EXPECT_TRUE(Has(ReadText(dir / "window.log"), "info Level Compelted"));
}

TEST(Replay, ARefusedCodeSaysWhy) {
  ScratchDir dir;
  ASSERT_EQ(PlayLevel1(dir, Level1Win() + "5 quit\n").result.exitCode, 0);
  const std::string code = BestRun(dir / "p.db");
  const game::ShotRecord run = *game::DecodeReplayCode(code).record;

  std::string typo = code;
  typo[12] = typo[12] == '7' ? '8' : '7';
  game::ShotRecord otherVersion = run;
  otherVersion.contentHash = "000000000000";
  game::ShotRecord missed = run;
  missed.throws[0].events = {{game::ShotEvent::Kind::Down, 0, 500, 400},
                             {game::ShotEvent::Kind::Move, 6, 490, 400},
                             {game::ShotEvent::Kind::Up, 12, 490, 400}};
  game::ShotRecord noSuchLevel = run;
  noSuchLevel.level = 99;
  struct Case {
    std::string name, code, says;
  };
  const std::vector<Case> cases = {
      {"a typo", typo, "replay refused: damaged code"},
      {"another version of the level", game::EncodeReplayCode(otherVersion),
       "replay refused: made for another version of Level1"},
      {"a run that does not win", game::EncodeReplayCode(missed),
       "replay refused: does not win Level1: the ball missed on its only throw"},
      {"a level the game lacks", game::EncodeReplayCode(noSuchLevel),
       "replay refused: made for Level99, which this game does not have"},
  };
  for (const Case& c : cases) {
    ScratchDir other;
    const Played r = Replay(other, c.code);
    EXPECT_EQ(r.result.exitCode, 1) << c.name;
    EXPECT_TRUE(Has(r.result.err, c.says)) << c.name << ": " << r.result.err;
  }
}

TEST(Replay, TheCompletePagePlaysTheBestRunAgainAndKeepsNothingOfIt) {
  struct Flow {
    std::string name, replayControl, pagePath, totalPath, total;
  };
  const std::vector<Flow> flows = {
      {"world", "CompleteReplayBtn", "LevelRig/Canvas/LevelCompletePage",
       "LevelRig/Canvas/LevelCompletePage/Frame/CompleteTotalScore", "Total Score : 550"},
      {"picked", "replayUp", "LevelRig/Canvas/LevelCompletePage",
       "LevelRig/Canvas/LevelCompletePage/AnimationA/Scores", ": 550\n: 550"},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    // The store as the win leaves it, the page up ...
    ScratchDir plain;
    ASSERT_EQ(PlayLevel1(plain, Level1Win() + "8.4 quit\n", flow.name).result.exitCode, 0);
    // ... and after the page's replay has won the level again and shown the page a second time.
    ScratchDir dir;
    const Played run = PlayLevel1(
        dir, Level1Win() + "8.6 tap " + flow.replayControl + "\n17 dump again.json\n17.1 quit\n",
        flow.name);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_TRUE(Has(run.log, "info replay of Level1: 1 throws")) << run.log;
    EXPECT_EQ(Occurrences(run.log, "Loaded scene Level1"), 2u) << run.log;
    EXPECT_EQ(Occurrences(run.log, "Level Compelted"), 2u) << "the replay scores too\n" << run.log;
    EXPECT_TRUE(Has(run.log, "stars 3 for level 1 won on throw 1 in a replay")) << run.log;
    const nlohmann::json again = Parsed(dir / "again.json");
    EXPECT_EQ(Seen(again, flow.pagePath, "active"), "true");
    const std::string component = flow.name == "world" ? "Text.text" : "TextMesh.text";
    EXPECT_EQ(Seen(again, flow.totalPath, component), flow.total)
        << "the replay's points are not added to the total";
    EXPECT_EQ(Listing(dir, "p.db"), Listing(plain, "p.db"));
  }
}

TEST(Replay, ATapEndsTheReplayBackOnTheCompletePage) {
  ScratchDir dir;
  const Played run = PlayLevel1(dir, Level1Win() +
                                         "8.5 tap CompleteReplayBtn\n"
                                         "8.8 dump replaying.json\n"
                                         "8.9 down 100 100\n8.95 up\n"
                                         "9.5 dump tapped.json\n"
                                         "14 dump later.json\n14.1 quit\n");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(Occurrences(run.log, "Loaded scene Level1"), 2u) << run.log;
  // While it plays, the level says whose shots these are and how to stop them.
  const nlohmann::json replaying = Parsed(dir / "replaying.json");
  EXPECT_EQ(Seen(replaying, "LevelRig/Canvas/ReplayBanner", "active"), "true");
  EXPECT_EQ(Seen(replaying, "LevelRig/Canvas/ReplayBanner", "Text.text"), "Replay - tap to stop");
  for (const char* dump : {"tapped.json", "later.json"}) {
    EXPECT_EQ(Seen(Parsed(dir / dump), "LevelRig/Canvas/ReplayBanner", "active"), "false") << dump;
    const nlohmann::json seen = Parsed(dir / dump);
    EXPECT_EQ(Seen(seen, "LevelRig/Canvas/LevelCompletePage", "active"), "true") << dump;
    // The page of the win the replay recorded, not of the replay cut short.
    EXPECT_EQ(Seen(seen, "LevelRig/Canvas/LevelCompletePage/Frame/CompleteLevelScore", "Text.text"),
              "LevelScore :550")
        << dump;
  }
  EXPECT_EQ(Occurrences(run.log, "Level Compelted"), 1u)
      << "the throw the tap cut short is not thrown\n"
      << run.log;
}

TEST(Replay, CopyCodePutsTheBestRunOnTheClipboard) {
  ScratchDir dir;
  const Played run = PlayLevel1(dir, Level1Win() + "8.5 tap CompleteCopyCodeBtn\n9 quit\n");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::string code = BestRun(dir / "p.db");
  ASSERT_FALSE(code.empty());
  EXPECT_TRUE(Has(run.log, "info clipboard: " + code + "\n")) << run.log;
}

TEST(Replay, TheRunCarriesTheAssistsItWasPlayedWith) {
  ScratchDir dir;
  {
    engine::Prefs prefs(dir / "p.db", std::chrono::hours(1));
    prefs.SetInt("AssistReducedMotion", 1);
    prefs.SetInt("AssistLeftHanded", 1);
    ASSERT_TRUE(prefs.Save());
  }
  ASSERT_EQ(PlayLevel1(dir, Level1Win() + "5 quit\n").result.exitCode, 0);
  const game::DecodedReplayCode kept = game::DecodeReplayCode(BestRun(dir / "p.db"));
  ASSERT_TRUE(kept.record) << kept.refusal;
  const game::Assists played{false, game::kDefaultAimSensitivity, true, true};
  EXPECT_EQ(kept.record->assists, played);
}

TEST(Replay, TheBestRunIsTheWinWithTheFewestThrows) {
  // One store, won again and again: a better win replaces the kept run, a worse one does not.
  struct Step {
    int misses;
    size_t keptThrows;
  };
  ScratchDir dir;
  for (const Step& step : {Step{1, 2}, Step{0, 1}, Step{2, 1}}) {
    const Played run = PlayLevel1(dir, Level1Win(step.misses) + "8 quit\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const game::DecodedReplayCode kept = game::DecodeReplayCode(BestRun(dir / "p.db"));
    ASSERT_TRUE(kept.record) << kept.refusal;
    EXPECT_EQ(kept.record->throws.size(), step.keptThrows)
        << "after a win with " << step.misses << " misses";
  }
}

}  // namespace

namespace {

// The game's content with one screen more: the replay code page and the button that opens it,
// as a menu holds them.
std::filesystem::path ContentWithCodeEntry(const ScratchDir& dir) {
  const std::filesystem::path content = dir / "content";
  std::filesystem::copy(KS_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(std::filesystem::path(KS_FIXTURES_DIR) / "replay" / "CodeEntry.json",
                             content / "scenes" / "CodeEntry.json");
  nlohmann::json list = nlohmann::json::parse(ReadText(content / "build.json"));
  list["scenes"].push_back("CodeEntry");
  std::ofstream(content / "build.json") << list.dump();
  return content;
}

TEST(Replay, TheCodePagePlaysAPastedCodeOrSaysWhyNot) {
  ScratchDir won;
  ASSERT_EQ(PlayLevel1(won, Level1Win() + "5 quit\n").result.exitCode, 0);
  const std::string code = BestRun(won / "p.db");
  game::ShotRecord otherVersion = *game::DecodeReplayCode(code).record;
  otherVersion.contentHash = "000000000000";
  game::ShotRecord missed = *game::DecodeReplayCode(code).record;
  missed.throws[0].events = {{game::ShotEvent::Kind::Down, 0, 500, 400},
                             {game::ShotEvent::Kind::Move, 6, 490, 400},
                             {game::ShotEvent::Kind::Up, 12, 490, 400}};

  ScratchDir dir;
  const std::filesystem::path content = ContentWithCodeEntry(dir);
  struct Case {
    std::string name, clipboard;
    std::string scene;   // where the player is at the end
    std::string reason;  // what the page says there ("" on the level's complete page)
    std::string screen = "1280x800";  // the screen the code is pasted on
    int aimSensitivity = 100;          // the player's own setting where it is pasted
    int endsBy = 16;                   // seconds: a played code needs its level's whole run
  };
  const std::vector<Case> cases = {
      {"a code that wins", code, "Level1", ""},
      {"a code made on a smaller screen", code, "Level1", "", "2400x1080"},
      // The code's own assists play it: with this player's own setting (half as much drag again
      // for a full shot) the same pull falls short of the net.
      {"a player whose aim needs more drag", code, "Level1", "", "1280x800", 150},
      {"a typo", code.substr(0, code.size() - 1), "CodeEntry", "Refused: damaged code",
       "1280x800", 100, 3},
      {"another version of the level", game::EncodeReplayCode(otherVersion), "CodeEntry",
       "Refused: made for another version of Level1", "1280x800", 100, 3},
      {"a run that does not win", game::EncodeReplayCode(missed), "CodeEntry",
       "Refused: does not win Level1: the ball missed on its only throw"},
      {"nothing copied", " ", "CodeEntry", "Refused: the clipboard holds no code", "1280x800", 100,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "end.json");
    {
      engine::Prefs prefs(dir / "p.db", std::chrono::hours(1));
      prefs.SetInt(game::kAssistAimSensitivity, c.aimSensitivity);
      ASSERT_TRUE(prefs.Save());
    }
    dir.Write("paste.txt", "0.5 tap ReplayCodeBtn\n1.2 tap PasteBtn\n" +
                               std::to_string(c.endsBy) + " dump end.json\n" +
                               std::to_string(c.endsBy) + ".1 quit\n");
    const apptest::BinaryResult r =
        apptest::RunKickshot({"--headless", "--content", content.string(), "--scene", "CodeEntry",
                              "--input", "paste.txt", "--log", "run.log", "--prefs", "p.db",
                              "--clipboard", c.clipboard, "--seconds", "20", "--screen",
                              c.screen},
                             dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json end = Parsed(dir / "end.json");
    EXPECT_EQ(Seen(end, "", "scene"), c.scene) << ReadText(dir / "run.log");
    if (c.reason.empty()) {
      EXPECT_EQ(Seen(end, "LevelRig/Canvas/LevelCompletePage", "active"), "true");
    } else {
      EXPECT_EQ(Seen(end, "ReplayCodePage/Panel", "active"), "true");
      EXPECT_EQ(Seen(end, "ReplayCodePage/Panel/Frame/Reason", "Text.text"), c.reason);
    }
    EXPECT_FALSE(Has(Listing(dir, "p.db"), "Stars_L1")) << "a code's win keeps nothing";
  }
}

}  // namespace
