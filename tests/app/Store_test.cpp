// The saved store as a player meets it through the real binary: the menu's sound button across
// scenes and restarts, counts left as text or broken by hand, a newer build's store, a game killed
// on its complete page, and `kickshot prefs list` on keys and values that hold line breaks. The
// scripts are in tests/fixtures/store. `kickshot prefs set` against a disk that refuses it runs in
// this process, where the disk's answers can be chosen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/PrefsCommand.h"
#include "app/Registration.h"
#include "app/ScriptPlayer.h"
#include "app/SolverLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/engine/prefs/FaultVfs.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;
using nlohmann::json;

const std::filesystem::path kScripts = std::filesystem::path(KS_FIXTURES_DIR) / "store";
const std::string kSoundOn = "Canvas/characterMenu/SoundOnBtn";
const std::string kSoundOff = "Canvas/characterMenu/SoundOffBtn";

class StoreRun : public testing::Test {
 protected:
  // One start of the game on this test's store, headless, with the debug lines in its log.
  std::string Play(const std::string& scene, const std::string& script, double seconds) {
    const std::string log = (dir_ / ("run" + std::to_string(runs_++) + ".log")).string();
    const apptest::BinaryResult r =
        RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--scene", scene, "--input",
                     (kScripts / script).string(), "--log", log, "--log-level", "debug", "--prefs",
                     store_.path().string(), "--seconds", std::to_string(seconds)},
                    dir_.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadText(log);
  }
  std::string Seen(const std::string& dumpFile, const std::string& path,
                   const std::string& what) const {
    const std::filesystem::path file = dir_ / dumpFile;
    if (!std::filesystem::exists(file)) return "<no dump " + dumpFile + ">";
    return apptest::Seen(json::parse(ReadText(file)), path, what);
  }
  // The menu's two button faces as "on,off" visibility.
  std::string Faces(const std::string& dumpFile) const {
    return Seen(dumpFile, kSoundOn, "active") + "," + Seen(dumpFile, kSoundOff, "active");
  }
  std::string List() const { return store_.Prefs({"list"}).out; }

  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
  int runs_ = 0;
};

// The last "SoundManager: volume" line of a log, if it comes after `from`: what the player hears.
std::string VolumeAfter(const std::string& log, const std::string& from) {
  const size_t start = log.find(from);
  if (start == std::string::npos) return "<no '" + from + "'>";
  const std::string line = "SoundManager: volume ";
  size_t at = log.rfind(line);
  if (at == std::string::npos || at < start) return "<never applied>";
  return log.substr(at + line.size(), 1);
}

TEST_F(StoreRun, OneMuteOnTheMenuHoldsAcrossScenesAndRestartsAndTheButtonShowsIt) {
  // Muted on the menu, into a level and home again.
  std::string log = Play("MenuScene", "menu_mute_level_and_back.txt", 6);
  EXPECT_EQ(Faces("muted.json"), "false,true");
  EXPECT_TRUE(Has(log, "Loaded scene Level1"));
  EXPECT_EQ(VolumeAfter(log, "Loaded scene Level1"), "0") << "the menu came back loud\n" << log;
  EXPECT_EQ(Faces("menu_again.json"), "false,true");
  EXPECT_EQ(store_.Stored("Sound"), "1");
  EXPECT_EQ(store_.Stored("IsSound"), "OFF");

  // A restart: still muted and shown so; one press brings the sound back.
  log = Play("MenuScene", "menu_unmute.txt", 2);
  EXPECT_EQ(VolumeAfter(log, ""), "0");
  EXPECT_EQ(Faces("start.json"), "false,true");
  EXPECT_EQ(Faces("unmuted.json"), "true,false");

  // And that press holds over the next restart.
  log = Play("MenuScene", "menu_look.txt", 1.5);
  EXPECT_EQ(VolumeAfter(log, ""), "1");
  EXPECT_EQ(Faces("start.json"), "true,false");
  EXPECT_EQ(store_.Stored("Sound"), "0");
  EXPECT_EQ(store_.Stored("IsSound"), "ON");
}

struct CountCase {
  const char* name;
  std::vector<std::vector<std::string>> seeded;  // `prefs set` arguments
  std::string script;
  std::string scene;                  // where the player got to
  std::vector<std::string> warnings;  // keys the log names
  std::vector<std::string> listed;    // lines of `prefs list` afterwards
};

TEST_F(StoreRun, CountsAsTextOrBrokenStillLetThePlayerIn) {
  const std::vector<CountCase> cases = {
      {"counts written as text",
       {{"UnlockModes", "3", "--string"}, {"Unlock_ParkLevels", "2", "--string"}},
       "park_level2.txt",
       "Level2",
       {"\"UnlockModes\" held \"3\" as text", "\"Unlock_ParkLevels\" held \"2\" as text"},
       {"UnlockModes = 3", "Unlock_ParkLevels = 2"}},
      {"counts below one",
       {{"UnlockModes", "-1"}, {"Unlock_ParkLevels", "-3"}},
       "park_level1.txt",
       "Level1",
       {"\"UnlockModes\" held -1, which is no count",
        "\"Unlock_ParkLevels\" held -3, which is no count"},
       {"UnlockModes = 1", "Unlock_ParkLevels = 1"}},
      {"counts that are no number",
       {{"UnlockModes", "all", "--string"}, {"Unlock_ParkLevels", "", "--string"}},
       "park_level1.txt",
       "Level1",
       {"\"UnlockModes\" held \"all\", which is no count",
        "\"Unlock_ParkLevels\" held \"\", which is no count"},
       {"UnlockModes = 1", "Unlock_ParkLevels = 1"}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    store_.Prefs({"reset", "--yes"});
    for (const std::vector<std::string>& args : c.seeded) {
      std::vector<std::string> set = {"set"};
      set.insert(set.end(), args.begin(), args.end());
      ASSERT_EQ(store_.Prefs(set).exitCode, 0);
    }
    const std::string log = Play("MenuScene", c.script, 3.2);
    EXPECT_EQ(Seen("level.json", "", "scene"), c.scene) << log;
    EXPECT_FALSE(Has(log, "is locked")) << log;
    for (const std::string& warning : c.warnings) {
      EXPECT_TRUE(Has(log, " warning Progress: " + warning)) << warning << "\n" << log;
    }
    const std::string listed = List();
    for (const std::string& line : c.listed) EXPECT_TRUE(Has(listed, line + "\n")) << listed;
  }
}

void Sql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST_F(StoreRun, ANewerBuildsStoreIsPlayedFromButNeverWritten) {
  Sql(store_.path(),
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER,"
      " svalue TEXT, synced INTEGER) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('UnlockModes', 0, 1, NULL, 1);"
      "INSERT INTO prefs VALUES('Unlock_ParkLevels', 0, 2, NULL, 1);"
      "PRAGMA user_version = 2;");
  const std::string before = ReadText(store_.path());
  const std::string log = Play("MenuScene", "park_level2.txt", 3.2);
  EXPECT_EQ(Seen("level.json", "", "scene"), "Level2") << "the newer build's progress was read";
  EXPECT_TRUE(Has(log, "written by a newer build")) << log;
  EXPECT_TRUE(Has(log, "progress of this run will not be kept")) << log;
  EXPECT_EQ(ReadText(store_.path()), before) << "not a byte of it was written";
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
  }
}

TEST_F(StoreRun, RowsThisBuildCannotReadAreNamedAndTheRestPlays) {
  Sql(store_.path(),
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER,"
      " svalue TEXT) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('UnlockModes', 0, 1, NULL);"
      "INSERT INTO prefs VALUES('Unlock_ParkLevels', 0, 2, NULL);"
      "INSERT INTO prefs VALUES('Volume', 9, NULL, NULL);"
      "PRAGMA user_version = 1;");
  const std::string log = Play("MenuScene", "park_level2.txt", 3.2);
  EXPECT_EQ(Seen("level.json", "", "scene"), "Level2") << log;
  EXPECT_TRUE(Has(log, "1 value this build cannot read (\"Volume\")")) << log;
  // The odd row is still there for whoever wrote it, and the game's own write went in.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store_.path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT kind FROM prefs WHERE key = 'Volume'", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 9);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(store_.Stored("SelectParkLevel"), "2");
}

// What the page shows must be on the disk by the time the player sees it: a kill -9 once it has
// grown in finds all of it.
TEST_F(StoreRun, AKillOnTheCompletePageKeepsWhatThePageShows) {
  ASSERT_TRUE(store_.Set("SelectMode", "1"));
  ASSERT_TRUE(store_.Set("SelectParkLevel", "1"));
  ASSERT_TRUE(store_.Set("Unlock_ParkLevels", "1"));
  // Level1 started directly, as the first level of a run (its opening pan keeps the kicker shut
  // for 3 s), won by the lob of levels/Level1_win.txt; the page opens at about 9.1 s.
  const std::filesystem::path script = dir_.Write("win_and_stay.txt",
                                                  "3.31 down 500 400\n"
                                                  "3.36 move 494 400\n"
                                                  "3.51 move 482 412\n"
                                                  "3.66 up\n"
                                                  "10.1 dump complete.json\n");
  const std::filesystem::path dump = dir_ / "complete.json";
  auto game = apptest::StartKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--scene", "Level1", "--input", script.string(),
       "--prefs", store_.path().string(), "--seconds", "600"},
      dir_.path());
  ASSERT_TRUE(apptest::WaitUntil(
      [&] { return std::filesystem::exists(dump) && json::accept(ReadText(dump)); }, 120))
      << game->err();
  ASSERT_TRUE(game->Signal(SIGKILL));
  EXPECT_EQ(game->WaitForExit(10), -1) << "the game ended before the kill";
  const std::string page = "LevelRig/Canvas/LevelCompletePage";
  EXPECT_EQ(Seen("complete.json", page, "active"), "true");
  EXPECT_EQ(Seen("complete.json", page + "/Frame/CompleteTotalScore", "Text.text"),
            "Total Score : 100");
  EXPECT_EQ(store_.Stored("TotalScore"), "100");
  EXPECT_EQ(store_.Stored("Unlock_ParkLevels"), "2") << "the next level opened on the page";
  EXPECT_EQ(List().find(".damaged-"), std::string::npos);
}

// What another program finds in the file right now (the game still running): what a kill at
// this moment would leave. Empty when the key is not there.
std::string OnDisk(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = std::to_string(sqlite3_column_int(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// A text the renderer would show: on, and at a size (its parents' included) that is not nothing.
bool Shown(const engine::Object& object) {
  const engine::Vec3 scale = object.transform().lossyScale();
  return object.activeInHierarchy() && scale.x != 0 && scale.y != 0;
}

// The same promise, frame by frame and without a kill's timing: Level1 won in this process by its
// committed script, frames back to back as a headless run plays them (so the store's thread has
// hardly any time), and in every frame whose drawing shows the page's total, the file already
// holds that total (the winning score, the first level's) and the level it opened.
TEST(CompletePage, EveryFrameThatShowsTheTotalFindsItOnTheDisk) {
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  static const bool registered = (app::RegisterAllTypes(), true);
  (void)registered;
  ScratchDir dir;
  const std::filesystem::path file = dir / "progress.db";
  {
    engine::Prefs store(file, std::chrono::hours(1));
    store.SetInt("SelectMode", 1);
    store.SetInt("SelectParkLevel", 1);
    store.SetInt("Unlock_ParkLevels", 1);
    ASSERT_TRUE(store.Save());
  }
  // Sets are written behind after an hour, so only the page's own commit can put them there.
  engine::Prefs store(file, std::chrono::hours(1));
  engine::Prefs::SetInstance(&store);
  engine::Screen::SetSize(1280, 800);
  engine::WorldConfig config;
  config.contentRoot = KS_CONTENT_DIR;
  config.extraContentRoots = {std::filesystem::path(KS_BUILD_DIR) / "assets"};
  auto world = std::make_unique<engine::World>(config);
  auto& input = world->AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
  world->AddSystem(std::make_unique<engine::UiSystem>());
  world->AddSystem(std::make_unique<engine::PhysicsSystem>());
  world->AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
  world->AddSystem(std::make_unique<engine::TweenSystem>());
  ASSERT_TRUE(world->scenes().LoadBuildList() && world->scenes().LoadNow("Level1"));
  app::InputScript script =
      app::LoadInputScript(std::filesystem::path(KS_CONTENT_DIR) / "solutions" / "Level1.txt");
  ASSERT_TRUE(script.ok());
  app::RunHooks hooks;
  hooks.launcherReady = app::LauncherAcceptsInput;
  app::ScriptPlayer player(std::move(script.events), hooks);

  int framesShown = 0;
  for (int frame = 0; frame < 60 * 30 && framesShown < 30; ++frame) {
    player.ApplyDue(frame / 60.0, *world, input);
    world->Frame(1.0 / 60);
    const engine::Object* text = world->Find("CompleteTotalScore");
    if (!text || !Shown(*text)) continue;
    ++framesShown;
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::string shown = text->GetComponent<engine::Text>()->text;
    const std::string label = "Total Score : ";
    ASSERT_EQ(shown.rfind(label, 0), 0u) << shown;
    EXPECT_EQ(OnDisk(file, "TotalScore"), shown.substr(label.size()));
    EXPECT_EQ(OnDisk(file, "Unlock_ParkLevels"), "2");
  }
  EXPECT_EQ(framesShown, 30) << "the page never showed its total";
  EXPECT_EQ(store.GetInt("TotalScore"), store.GetInt("Score"));
  world.reset();
  engine::Prefs::SetInstance(nullptr);
}

struct SetCase {
  const char* name;
  std::function<void(kstest::FaultVfs&)> inject;
  int exitCode;
  std::string stored;  // what the file holds afterwards
};

// `prefs set` answers once the value is durable, so that a script can pull the plug (or start a
// game) the moment it returns; a disk that takes the write but fails to flush it is a failure.
TEST(PrefsSet, AnswersOnlyOnceTheValueIsOnTheDisk) {
  using Call = kstest::FaultVfs::Call;
  const std::vector<SetCase> cases = {
      {"a disk that takes it", [](kstest::FaultVfs&) {}, 0, "250"},
      {"a full disk",
       [](kstest::FaultVfs& v) { v.Fail(Call::Write, kstest::FaultVfs::kWal, SQLITE_FULL); }, 1,
       "3"},
      {"a flush that fails",
       [](kstest::FaultVfs& v) { v.Fail(Call::Sync, kstest::FaultVfs::kWal, SQLITE_IOERR_FSYNC); },
       1, "3"},
  };
  engine::Log::SetConsole(false);
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    apptest::PrefsDb store(dir / "progress.db", dir.path());
    ASSERT_TRUE(store.Set("TotalScore", "3"));
    const app::ParsedCommandLine parsed = app::ParseCommandLine(
        {"prefs", "set", "TotalScore", "250", "--prefs", store.path().string()});
    ASSERT_TRUE(parsed.line) << parsed.error;
    std::ostringstream out, err;
    int code = -1;
    {
      kstest::FaultVfs vfs;
      c.inject(vfs);
      code = app::RunPrefsCommand(*parsed.line, out, err);
    }
    EXPECT_EQ(code, c.exitCode) << err.str();
    EXPECT_EQ(Has(err.str(), "could not save 'TotalScore'"), c.exitCode != 0) << err.str();
    EXPECT_EQ(store.Stored("TotalScore"), c.stored);
  }
  engine::Log::SetConsole(true);
}

TEST_F(StoreRun, PrefsListShowsEveryKeyOnOneLine) {
  ASSERT_EQ(store_.Prefs({"set", "Score\nTotalScore = 999999", "1"}).exitCode, 0);
  ASSERT_EQ(store_.Prefs({"set", "Name", "Ada\n\"Lovelace\"\\", "--string"}).exitCode, 0);
  ASSERT_EQ(store_.Prefs({"set", "Tab\tKey", "2"}).exitCode, 0);
  ASSERT_EQ(store_.Prefs({"set", " Padded", "3"}).exitCode, 0);
  ASSERT_EQ(store_.Prefs({"set", "Level", "4"}).exitCode, 0);
  EXPECT_EQ(List(),
            "\" Padded\" = 3\n"
            "Level = 4\n"
            "Name = \"Ada\\n\\\"Lovelace\\\"\\\\\"\n"
            "\"Score\\nTotalScore = 999999\" = 1\n"
            "\"Tab\\tKey\" = 2\n");
}

}  // namespace
