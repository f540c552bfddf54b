#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/prefs/FaultVfs.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using kstest::FaultVfs;
using namespace std::chrono_literals;

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::Reset();
    Log::SetConsole(false);
  }
  void TearDown() override { Log::Reset(); }

  kstest::TempFolder folder_;
};

std::string Describe(const Prefs::Entry& entry) {
  return entry.key + (entry.isString ? " = \"" + entry.stringValue + "\""
                                     : " = " + std::to_string(entry.intValue));
}

std::vector<std::string> Describe(const std::vector<Prefs::Entry>& entries) {
  std::vector<std::string> lines;
  for (const Prefs::Entry& entry : entries) lines.push_back(Describe(entry));
  return lines;
}

struct ValueCase {
  const char* name;
  std::function<void(Prefs&)> write;
  std::string key;
  bool has;
  int asInt;             // GetInt(key, -7)
  std::string asString;  // GetString(key, "unset")
};

const std::string kSqlKey = "Robert'); DROP TABLE prefs;--";
const std::string kNulValue("a\0b", 3);

const std::vector<ValueCase> kValueCases = {
    {"absent key reads the defaults", [](Prefs&) {}, "Score", false, -7, "unset"},
    {"int", [](Prefs& p) { p.SetInt("Score", 250); }, "Score", true, 250, "unset"},
    {"string", [](Prefs& p) { p.SetString("IsSound", "OFF"); }, "IsSound", true, -7, "OFF"},
    {"int overwritten",
     [](Prefs& p) {
       p.SetInt("Level", 8);
       p.SetInt("Level", 9);
     },
     "Level", true, 9, "unset"},
    {"int replaced by a string",
     [](Prefs& p) {
       p.SetInt("Sound", 1);
       p.SetString("Sound", "one");
     },
     "Sound", true, -7, "one"},
    {"string replaced by an int",
     [](Prefs& p) {
       p.SetString("Sound", "one");
       p.SetInt("Sound", 1);
     },
     "Sound", true, 1, "unset"},
    {"keys are case-sensitive", [](Prefs& p) { p.SetString("isMode2Lock", "false"); },
     "IsMode2Lock", false, -7, "unset"},
    {"smallest int", [](Prefs& p) { p.SetInt("TotalScore", INT_MIN); }, "TotalScore", true, INT_MIN,
     "unset"},
    {"largest int", [](Prefs& p) { p.SetInt("TotalScore", INT_MAX); }, "TotalScore", true, INT_MAX,
     "unset"},
    {"empty string is a value", [](Prefs& p) { p.SetString("IsSound", ""); }, "IsSound", true, -7,
     ""},
    {"empty key", [](Prefs& p) { p.SetInt("", 5); }, "", true, 5, "unset"},
    {"SQL in a key",
     [](Prefs& p) {
       p.SetInt(kSqlKey, 1);
       p.SetInt("Score", 2);
     },
     kSqlKey, true, 1, "unset"},
    {"quotes in a value", [](Prefs& p) { p.SetString("Name", "it's \"x\"; --"); }, "Name", true, -7,
     "it's \"x\"; --"},
    {"NUL inside a value", [](Prefs& p) { p.SetString("Name", kNulValue); }, "Name", true, -7,
     kNulValue},
    {"non-ASCII key", [](Prefs& p) { p.SetString("Schnee\xC3\xBC\xE2\x9C\x93", "ja"); },
     "Schnee\xC3\xBC\xE2\x9C\x93", true, -7, "ja"},
};

// Every case is read twice: from the store that wrote it and from the file after a restart.
TEST_F(PrefsTest, ValuesReadBackAsWrittenAndSurviveAReopen) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    // A folder that does not exist yet: opening creates it.
    const auto path = folder / "deep/er/progress.db";
    std::vector<std::string> written;
    {
      Prefs prefs(path);
      ASSERT_TRUE(prefs.durable());
      c.write(prefs);
      written = Describe(prefs.List());
    }
    Prefs prefs(path);
    EXPECT_EQ(prefs.HasKey(c.key), c.has);
    EXPECT_EQ(prefs.GetInt(c.key, -7), c.asInt);
    EXPECT_EQ(prefs.GetString(c.key, "unset"), c.asString);
    EXPECT_EQ(Describe(prefs.List()), written);
    if (!c.has) {
      EXPECT_EQ(prefs.GetInt(c.key), 0);
      EXPECT_EQ(prefs.GetString(c.key), "");
    }
  }
}

TEST_F(PrefsTest, ListIsSortedByteWiseAndClearEmptiesTheFile) {
  const auto path = folder_ / "progress.db";
  {
    Prefs prefs(path);
    prefs.SetInt("b", 2);
    prefs.SetString("a", "x");
    prefs.SetInt("B", 1);
    EXPECT_EQ(Describe(prefs.List()), (std::vector<std::string>{"B = 1", "a = \"x\"", "b = 2"}));
    EXPECT_TRUE(prefs.Clear());
    EXPECT_TRUE(prefs.List().empty());
    EXPECT_FALSE(prefs.HasKey("a"));
  }
  Prefs prefs(path);
  EXPECT_TRUE(prefs.List().empty());
  EXPECT_TRUE(prefs.SetInt("Score", 4));
}

// --- when a value reaches the disk ---------------------------------------------------------

// What another program reading the file finds under `key` ("5", "'OFF'"), while the store that
// writes it may still be open; nothing when the file does not hold the key.
std::optional<std::string> InFile(const std::filesystem::path& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> found;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT quote(coalesce(ivalue, svalue)) FROM prefs WHERE key = ?1", -1,
                       &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW)
      found = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return found;
}

// Asks every 10 ms until `done` holds; false after `limit`, which only keeps a broken store
// from holding the tests (nothing is timed by it).
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A bounce or two, then what a level-complete page writes.
void PlayALevel(Prefs& prefs) {
  for (int score = 10; score <= 100; score += 10) prefs.SetInt("Score", score);
  prefs.SetInt("TotalScore", prefs.GetInt("TotalScore") + prefs.GetInt("Score"));
  prefs.SetInt("Unlock_ParkLevels", 2);
  prefs.SetString("IsSound", "OFF");
}

bool FileHoldsTheLevel(const std::filesystem::path& path) {
  return InFile(path, "Score") == "100" && InFile(path, "TotalScore") == "100" &&
         InFile(path, "Unlock_ParkLevels") == "2" && InFile(path, "IsSound") == "'OFF'";
}

struct DurableCase {
  const char* name;
  std::chrono::milliseconds writeBehind;
  // Makes the store durable as the case says; the store goes when it resets the pointer.
  std::function<void(std::unique_ptr<Prefs>&)> keep;
  bool waits;  // whether the file may take its time (written behind) or holds it on return
};

TEST_F(PrefsTest, ASetReadsBackAtOnceAndReachesTheFileBySaveBehindOrClose) {
  const std::vector<DurableCase> cases = {
      {"saved", 1h, [](std::unique_ptr<Prefs>& p) { EXPECT_TRUE(p->Save()); }, false},
      {"written behind", Prefs::kWriteBehind, [](std::unique_ptr<Prefs>&) {}, true},
      {"closed", 1h, [](std::unique_ptr<Prefs>& p) { p.reset(); }, false},
      // A result page hands the commit over and waits, if it must, a frame later.
      {"saved in two halves", 1h,
       [](std::unique_ptr<Prefs>& p) {
         const Prefs::PendingSave save = p->StartSave();
         EXPECT_TRUE(p->FinishSave(save));
         EXPECT_TRUE(p->SaveDone(save));
       },
       false},
      // Handed over, never waited for: the commit still goes at once, not an hour later, and
      // once it is over the file holds everything.
      {"handed over", 1h,
       [](std::unique_ptr<Prefs>& p) {
         const Prefs::PendingSave save = p->StartSave();
         EXPECT_TRUE(WaitUntil([&] { return p->SaveDone(save); }));
       },
       false},
  };
  for (const DurableCase& c : cases) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    const auto path = folder / "progress.db";
    auto prefs = std::make_unique<Prefs>(path, c.writeBehind);
    PlayALevel(*prefs);
    // Straight from memory: the game's next frame sees what this one wrote.
    EXPECT_EQ(prefs->GetInt("Score"), 100);
    EXPECT_EQ(prefs->GetInt("TotalScore"), 100);
    EXPECT_EQ(prefs->GetString("IsSound"), "OFF");
    if (c.writeBehind > 1min) {
      EXPECT_EQ(InFile(path, "Score"), std::nullopt) << "a set waited for the disk";
    }
    c.keep(prefs);
    if (c.waits) {
      EXPECT_TRUE(WaitUntil([&] { return FileHoldsTheLevel(path); }));
    } else {
      EXPECT_TRUE(FileHoldsTheLevel(path));
    }
    if (prefs) {
      EXPECT_EQ(prefs->GetInt("Score"), 100);
    }
  }
}

// A disk flush is what a set used to cost a frame; now a whole level's sets share one.
TEST_F(PrefsTest, ALevelsSetsCostOneDiskFlushAndASaveOfNothingNone) {
  const std::vector<DurableCase> cases = {
      {"written behind", 300ms, [](std::unique_ptr<Prefs>&) {}, true},
      {"saved by the result page", 1h, [](std::unique_ptr<Prefs>& p) { EXPECT_TRUE(p->Save()); },
       false},
      {"handed over by the result page", 1h,
       [](std::unique_ptr<Prefs>& p) { EXPECT_TRUE(p->FinishSave(p->StartSave())); }, false},
  };
  for (const DurableCase& c : cases) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    const auto path = folder / "progress.db";
    FaultVfs vfs;
    auto prefs = std::make_unique<Prefs>(path, c.writeBehind);
    ASSERT_TRUE(prefs->durable());
    const int opening = vfs.Count(FaultVfs::Call::Sync, FaultVfs::kAny);
    PlayALevel(*prefs);
    c.keep(prefs);
    ASSERT_TRUE(WaitUntil([&] { return FileHoldsTheLevel(path); }));
    EXPECT_EQ(vfs.Count(FaultVfs::Call::Sync, FaultVfs::kAny) - opening, 1);
    // The page saving again with nothing new set flushes nothing.
    EXPECT_TRUE(prefs->Save());
    EXPECT_EQ(vfs.Count(FaultVfs::Call::Sync, FaultVfs::kAny) - opening, 1);
  }
}

// Below a regular file no folder can be made, whoever runs the test (root included).
TEST_F(PrefsTest, UncreatableFileWorksInMemoryAndSaysSo) {
  std::ofstream(folder_ / "blocker") << "not a folder";
  const auto path = folder_ / "blocker/kickshot/progress.db";
  Prefs prefs(path);
  EXPECT_FALSE(prefs.durable());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, path.string()));
  EXPECT_FALSE(prefs.SetInt("Score", 120));
  EXPECT_FALSE(prefs.SetString("IsSound", "OFF"));
  EXPECT_EQ(prefs.GetInt("Score"), 120);
  EXPECT_EQ(prefs.GetString("IsSound"), "OFF");
  // A page that waits for its commit is told at once that none will come.
  const Prefs::PendingSave save = prefs.StartSave();
  EXPECT_TRUE(prefs.SaveDone(save));
  EXPECT_FALSE(prefs.FinishSave(save));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PrefsTest, InstanceIsTheStoreTheAppSetUntilItGoes) {
  {
    Prefs prefs(folder_ / "progress.db");
    Prefs::SetInstance(&prefs);
    EXPECT_EQ(Prefs::Instance(), &prefs);
  }
  EXPECT_EQ(Prefs::Instance(), nullptr);
}

// Sets (or unsets, for nullopt) one environment variable and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(PrefsTest, DefaultPathFollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/data/xdg", "/data/xdg/kickshot/progress.db"},
      {std::nullopt, "/home/player/.local/share/kickshot/progress.db"},
      {"", "/home/player/.local/share/kickshot/progress.db"},
      // A relative value would make the store depend on where the game was started.
      {"relative/data", "/home/player/.local/share/kickshot/progress.db"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome.value_or("(unset)"));
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(Prefs::DefaultPath(), std::filesystem::path(c.expected));
  }
}

}  // namespace
