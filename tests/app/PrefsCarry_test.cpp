// Progress carried from one copy of the game to another through the real binary: `kickshot prefs
// export FILE` on one store, `kickshot prefs import FILE` on another. A round trip into a fresh
// store gives the same store and the game plays from it; a damaged, foreign or newer file is
// refused, naming the file and what is wrong, and not one value changes; two copies each further
// in a different part of the game end up with both.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/Sha256.h"
#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::BinaryResult;
using apptest::Has;
using apptest::PrefsDb;
using apptest::ReadText;
using apptest::ScratchDir;
using nlohmann::json;

// `prefs set` arguments, a key and a value, "--string" for text.
using Sets = std::vector<std::vector<std::string>>;

class PrefsCarry : public testing::Test {
 protected:
  PrefsDb Store(const std::string& name) const { return PrefsDb(dir_ / name, dir_.path()); }
  static void Seed(const PrefsDb& store, const Sets& sets) {
    for (std::vector<std::string> set : sets) {
      set.insert(set.begin(), "set");
      const BinaryResult r = store.Prefs(set);
      ASSERT_EQ(r.exitCode, 0) << set[1] << ": " << r.err;
    }
  }
  static std::string List(const PrefsDb& store) { return store.Prefs({"list"}).out; }
  BinaryResult Export(const PrefsDb& store, const std::filesystem::path& file) const {
    return store.Prefs({"export", file.string()});
  }
  BinaryResult Import(const PrefsDb& store, const std::filesystem::path& file) const {
    return store.Prefs({"import", file.string()});
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDir dir_;
};

// A player well into both flows: counts, totals, opened locks, choices, both sound switches, a
// count an older build left as text, and a key `prefs set` was given by hand with a line break.
const Sets kPlayer = {
    {"Unlock_ParkLevels", "12"},
    {"Unlock_SnowLevels", "3", "--string"},
    {"UnlockModes", "2"},
    {"SelectMode", "1"},
    {"SelectParkLevel", "11"},
    {"TotalScore", "905"},
    {"Score", "40"},
    {"Sound", "1"},
    {"IsSound", "OFF", "--string"},
    {"Level", "6"},
    {"ModeNo", "1"},
    {"IsLevelLockM1L5", "false", "--string"},
    {"IsLevelLockM1L6", "false", "--string"},
    {"isMode2Lock", "true", "--string"},
    {"note\nfrom a shell", "schön ✓", "--string"},
};

TEST_F(PrefsCarry, ARoundTripIntoAFreshStoreCarriesEveryValueAndTheGamePlaysFromIt) {
  const PrefsDb home = Store("home.db"), other = Store("other.db");
  Seed(home, kPlayer);
  const std::filesystem::path file = dir_ / "progress.json";
  BinaryResult r = Export(home, file);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(
      Has(r.out, "exported 15 values from " + home.path().string() + " to " + file.string()))
      << r.out;
  EXPECT_EQ(json::parse(ReadText(file))["values"]["Unlock_SnowLevels"], "3");

  r = Import(other, file);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "15 values taken from the file, 0 kept as the store had them")) << r.out;
  EXPECT_EQ(List(other), List(home));

  // The same file again changes nothing.
  r = Import(other, file);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out,
                  "0 values taken from the file, 0 kept as the store had them, 15 already "
                  "the same"))
      << r.out;
  EXPECT_EQ(List(other), List(home));

  // Park level 2, refused on a fresh install, plays on the store the file went into.
  const std::filesystem::path script =
      std::filesystem::path(KS_FIXTURES_DIR) / "store" / "park_level2.txt";
  r = apptest::RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--scene", "MenuScene", "--input",
       script.string(), "--prefs", other.path().string(), "--seconds", "3.2"},
      dir_.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(apptest::Seen(json::parse(ReadText(dir_ / "level.json")), "", "scene"), "Level2");
}

TEST_F(PrefsCarry, ADamagedForeignOrNewerFileIsRefusedByNameAndChangesNothing) {
  const PrefsDb home = Store("home.db"), other = Store("other.db");
  Seed(home, kPlayer);
  // The copy it goes into has progress of its own that the file would change.
  Seed(other, {{"Unlock_ParkLevels", "2"}, {"IsSound", "ON", "--string"}, {"TotalScore", "10"}});
  const std::filesystem::path exported = dir_ / "progress.json";
  ASSERT_EQ(Export(home, exported).exitCode, 0);
  const std::string good = ReadText(exported);
  const std::string otherBefore = List(other);

  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  auto flipped = [&](size_t at) {
    std::string text = good;
    text[at] = static_cast<char>(text[at] ^ 0x01);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;     // the file's text; nothing written when empty and `missing`
    std::string problem;  // a piece of what the player is told
    bool missing = false;
  };
  const std::vector<Case> cases = {
      {"a byte flipped in a value", replaced("\"TotalScore\": 905", "\"TotalScore\": 995"),
       "checksum does not match its values"},
      {"a bit flipped in the checksum", flipped(good.find("\"checksum\": \"") + 20),
       "it is damaged"},
      {"cut short", good.substr(0, good.size() * 2 / 3), "the file ends too early"},
      {"another format", replaced("kickshot-progress", "kickshot-replay"),
       "is no Kickshot progress file"},
      {"a newer version", replaced("\"version\": 1", "\"version\": 2"),
       "written by a newer Kickshot (progress file version 2"},
      {"the store itself", ReadText(home.path()), "no valid JSON at byte 1"},
      {"no file at all", "", "cannot read", true},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir_ / "carried.json";
    std::filesystem::remove(file);
    if (!c.missing) dir_.Write("carried.json", c.text);
    const BinaryResult r = Import(other, file);
    EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.out;
    EXPECT_TRUE(Has(r.err, file.string())) << c.name << ": " << r.err;
    EXPECT_TRUE(Has(r.err, c.problem)) << c.name << ": " << r.err;
    EXPECT_TRUE(Has(r.err, "nothing in " + other.path().string() + " was changed"))
        << c.name << ": " << r.err;
    EXPECT_EQ(List(other), otherBefore) << c.name;
  }

  // Refused before any store is opened: a store that did not exist still does not.
  const std::filesystem::path file = dir_.Write("carried.json", good.substr(0, 40));
  const PrefsDb none = Store("none.db");
  EXPECT_EQ(Import(none, file).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(none.path()));
}

// A newer build's store is read and never written: an import into it is refused rather than
// merged into memory and lost, and not a byte of the file changes.
TEST_F(PrefsCarry, AStoreThatCannotBeWrittenTakesNoImport) {
  const PrefsDb home = Store("home.db"), newer = Store("newer.db");
  Seed(home, kPlayer);
  const std::filesystem::path file = dir_ / "progress.json";
  ASSERT_EQ(Export(home, file).exitCode, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(newer.path().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                         " ivalue INTEGER, svalue TEXT, synced INTEGER) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES('Unlock_ParkLevels', 0, 2, NULL, 1);"
                         "PRAGMA user_version = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string before = ReadText(newer.path());

  const BinaryResult r = Import(newer, file);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.err, "cannot import into " + newer.path().string())) << r.err;
  EXPECT_TRUE(Has(r.err, "written by a newer build")) << r.err;
  EXPECT_EQ(ReadText(newer.path()), before);
}

TEST_F(PrefsCarry, TwoCopiesEachFurtherSomewhereElseBothEndUpWithAllOfIt) {
  // One copy played on in the world flow and muted its sound...
  const PrefsDb laptop = Store("laptop.db"), phone = Store("phone.db");
  Seed(laptop, {{"Unlock_ParkLevels", "20"},
                {"Unlock_SnowLevels", "4"},
                {"UnlockModes", "2"},
                {"SelectMode", "2"},
                {"SelectSnowLevel", "24"},
                {"TotalScore", "1500"},
                {"IsSound", "OFF", "--string"},
                {"isMode2Lock", "true", "--string"}});
  // ...the other in the picked-object flow, past its first mode.
  Seed(phone, {{"Unlock_ParkLevels", "3"},
               {"UnlockModes", "1"},
               {"SelectMode", "1"},
               {"TotalScore", "700"},
               {"IsSound", "ON", "--string"},
               {"Level", "22"},
               {"ModeNo", "2"},
               {"IsLevelLockM1L21", "false", "--string"},
               {"IsLevelLockM2L22", "false", "--string"},
               {"isMode2Lock", "false", "--string"}});

  const std::filesystem::path fromLaptop = dir_ / "laptop.json";
  ASSERT_EQ(Export(laptop, fromLaptop).exitCode, 0);
  const BinaryResult r = Import(phone, fromLaptop);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "7 values taken from the file, 1 kept as the store had them")) << r.out;
  EXPECT_EQ(List(phone),
            "IsLevelLockM1L21 = \"false\"\n"
            "IsLevelLockM2L22 = \"false\"\n"
            "IsSound = \"OFF\"\n"  // a switch: the file's
            "Level = 22\n"
            "ModeNo = 2\n"
            "SelectMode = 2\n"  // a choice: the file's
            "SelectSnowLevel = 24\n"
            "TotalScore = 1500\n"
            "UnlockModes = 2\n"
            "Unlock_ParkLevels = 20\n"
            "Unlock_SnowLevels = 4\n"
            "isMode2Lock = \"false\"\n");  // opened on the phone, open it stays

  // And carried back, the laptop holds the same.
  const std::filesystem::path fromPhone = dir_ / "phone.json";
  ASSERT_EQ(Export(phone, fromPhone).exitCode, 0);
  ASSERT_EQ(Import(laptop, fromPhone).exitCode, 0);
  EXPECT_EQ(List(laptop), List(phone));
}

// A file from a newer game may carry keys this build has never heard of: they come along where
// the store lacks them, and a value the store already holds is never overwritten by a guess.
TEST_F(PrefsCarry, KeysOfANewerGameAreAddedButNeverOverwritten) {
  const PrefsDb store = Store("progress.db");
  Seed(store, {{"BestStars_Level3", "3"}, {"Level", "4"}});
  const json values = {{"BestStars_Level3", 1}, {"BestStars_Level4", 2}, {"Level", 9}};
  const json file = {{"format", "kickshot-progress"},
                     {"version", 1},
                     {"checksum", engine::Sha256Hex(values.dump())},
                     {"values", values}};
  const std::filesystem::path path = dir_.Write("newer.json", file.dump(2));
  const BinaryResult r = Import(store, path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out,
                  "2 values this build does not know, added where absent and otherwise "
                  "left as they were: BestStars_Level3 BestStars_Level4"))
      << r.out;
  EXPECT_EQ(List(store), "BestStars_Level3 = 3\nBestStars_Level4 = 2\nLevel = 9\n");
}

TEST_F(PrefsCarry, AnExportReplacesTheFileWholeOrLeavesItAsItWas) {
  const PrefsDb store = Store("progress.db");
  Seed(store, {{"Unlock_ParkLevels", "3"}});
  const std::filesystem::path file = dir_ / "progress.json";
  ASSERT_EQ(Export(store, file).exitCode, 0);
  Seed(store, {{"Unlock_ParkLevels", "7"}, {"TotalScore", "50"}});
  ASSERT_EQ(Export(store, file).exitCode, 0);
  const json values = json::parse(ReadText(file))["values"];
  EXPECT_EQ(values, json({{"TotalScore", 50}, {"Unlock_ParkLevels", 7}}));

  const std::vector<std::string> before = FolderNames();
  const std::filesystem::path nowhere = dir_ / "no-such-folder" / "progress.json";
  const BinaryResult r = Export(store, nowhere);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.err, "could not write " + nowhere.string())) << r.err;
  EXPECT_EQ(FolderNames(), before) << "no temporary file left behind";
}

}  // namespace
