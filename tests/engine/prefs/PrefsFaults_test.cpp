// A store that is not damaged keeps everything it can: rows this build cannot read, a newer
// build's store, errors of the file system around it, and two games opening it at once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/FaultVfs.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using kstest::FaultVfs;

class PrefsFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::Reset();
    Log::SetConsole(false);
  }
  void TearDown() override { Log::Reset(); }

  kstest::TempFolder folder_;
  fs::path path_ = folder_ / "progress.db";
};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder that holds data, with its size and a digest of its bytes. The -shm
// index is SQLite's own cache of the WAL and an empty -wal holds nothing, so neither counts.
std::vector<std::string> Folder(const fs::path& folder) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string bytes = Bytes(entry.path());
    const bool cache = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
    const bool emptyWal =
        bytes.empty() && name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0;
    if (cache || emptyWal) continue;
    files.push_back(name + " " + std::to_string(bytes.size()) + " bytes, digest " +
                    std::to_string(std::hash<std::string>{}(bytes)));
  }
  std::sort(files.begin(), files.end());
  return files;
}

void Sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every row of the table as "key|kind|ivalue|svalue", with the SQL types where they matter.
std::vector<std::string> RawRows(const fs::path& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT quote(key), quote(kind), quote(ivalue), quote(svalue) FROM prefs "
                     "ORDER BY key",
                     -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < 4; ++column) {
      row += (column ? "|" : "");
      row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    }
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
    "svalue TEXT) WITHOUT ROWID;";

// --- rows and schemas this build does not know -----------------------------------------------

TEST_F(PrefsFaultsTest, RowsThisBuildCannotReadStayInTheFileAndTheRestIsKept) {
  Sql(path_, std::string(kOurTable) +
                 "INSERT INTO prefs VALUES('Unlock_ParkLevels', 0, 7, NULL);"
                 "INSERT INTO prefs VALUES('IsSound', 1, NULL, 'OFF');"
                 "INSERT INTO prefs VALUES('Speed', 2, NULL, NULL);"    // unknown kind
                 "INSERT INTO prefs VALUES('Score', 0, 'lots', NULL);"  // int kind, text
                 "INSERT INTO prefs VALUES('Name', 1, NULL, NULL);"     // text kind, none
                 "INSERT INTO prefs VALUES('TotalScore', 0, 1099511627776, NULL);"  // beyond int
                 "INSERT INTO prefs VALUES('Bad\nKey', 'int', 3, NULL);"            // kind as text
                 "PRAGMA user_version = 1;");
  const std::vector<std::string> before = RawRows(path_);
  {
    Prefs prefs(path_);
    EXPECT_FALSE(prefs.keptAside());
    EXPECT_TRUE(prefs.durable());
    EXPECT_EQ(prefs.GetInt("Unlock_ParkLevels"), 7);
    EXPECT_EQ(prefs.GetString("IsSound"), "OFF");
    for (const char* key : {"Speed", "Score", "Name", "TotalScore", "Bad\nKey"}) {
      EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    // One warning names them all, escaped so that the odd key stays on its line.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                              "5 values this build cannot read (\"Bad\\nKey\", \"Name\", "
                              "\"Score\", \"Speed\", \"TotalScore\")"));
    EXPECT_TRUE(prefs.SetInt("Level", 4));
  }
  std::vector<std::string> expected = before;
  expected.push_back("'Level'|0|4|NULL");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(RawRows(path_), expected) << "only the new value was written";
  Prefs reopened(path_);
  EXPECT_EQ(reopened.GetInt("Level"), 4);
  EXPECT_EQ(reopened.GetInt("Unlock_ParkLevels"), 7);
}

struct NewerCase {
  const char* name;
  std::string sql;
  std::vector<std::string> readable;  // "key=value" of what this build still reads
};

TEST_F(PrefsFaultsTest, NewerBuildsStoreIsReadWithoutEverWritingIt) {
  const std::vector<NewerCase> cases = {
      {"our table with a column more",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER,"
       " svalue TEXT, fvalue REAL) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES('Unlock_ParkLevels', 0, 12, NULL, NULL);"
       "INSERT INTO prefs VALUES('Volume', 3, NULL, NULL, 0.5);"
       "CREATE TABLE achievements(name TEXT); PRAGMA user_version = 2;",
       {"Unlock_ParkLevels=12"}},
      {"our table, a later version",
       std::string(kOurTable) + "INSERT INTO prefs VALUES('Score', 0, 5, NULL);"
                                "PRAGMA user_version = 7;",
       {"Score=5"}},
      {"a layout we cannot read at all",
       "CREATE TABLE settings(k TEXT, v BLOB); INSERT INTO settings VALUES('Score', x'05');"
       "PRAGMA user_version = 3;",
       {}},
  };
  for (const NewerCase& c : cases) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    const fs::path path = folder / "progress.db";
    Sql(path, c.sql);
    const auto before = Folder(folder.path());
    Log::ClearCapture();
    {
      Prefs prefs(path);
      EXPECT_FALSE(prefs.keptAside());
      EXPECT_FALSE(prefs.durable());
      std::vector<std::string> read;
      for (const Prefs::Entry& e : prefs.List())
        read.push_back(e.key + "=" + (e.isString ? e.stringValue : std::to_string(e.intValue)));
      EXPECT_EQ(read, c.readable);
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, "newer build"));
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, "progress of this run will not be kept"));
      // The run goes on with what it writes, in memory.
      EXPECT_FALSE(prefs.SetInt("Score", 99));
      EXPECT_EQ(prefs.GetInt("Score"), 99);
    }
    EXPECT_EQ(Folder(folder.path()), before) << "the newer build finds its store as it left it";
  }
}

// --- errors around the file ------------------------------------------------------------------

struct FaultCase {
  const char* name;
  std::function<void(FaultVfs&)> inject;
  bool valuesRead;  // whether this run still sees the saved progress
};

TEST_F(PrefsFaultsTest, OpenErrorsThatAreNotDamageLeaveTheFileWhereItIs) {
  using Call = FaultVfs::Call;
  const std::vector<FaultCase> cases = {
      // A full disk: the WAL's shared-memory file cannot grow as a connection needs.
      {"a full disk (shared memory)",
       [](FaultVfs& v) { v.Fail(Call::ShmMap, FaultVfs::kMain, SQLITE_IOERR_SHMSIZE); }, true},
      {"a full disk (writes)",
       [](FaultVfs& v) {
         v.Fail(Call::ShmMap, FaultVfs::kMain, SQLITE_IOERR_SHMSIZE);
         v.Fail(Call::Write, FaultVfs::kAny, SQLITE_FULL);
       },
       true},
      {"a lock held by another process",
       [](FaultVfs& v) {
         v.Fail(Call::Lock, FaultVfs::kMain, SQLITE_BUSY);
         v.Fail(Call::ShmLock, FaultVfs::kMain, SQLITE_BUSY);
       },
       false},
      {"no permission to open it",
       [](FaultVfs& v) { v.Fail(Call::Open, FaultVfs::kMain, SQLITE_CANTOPEN); }, false},
      {"a read error of the disk",
       [](FaultVfs& v) { v.Fail(Call::Read, FaultVfs::kMain, SQLITE_IOERR_READ); }, false},
      {"a read-only folder", [](FaultVfs& v) { v.FolderTakesNoNewFiles(); }, true},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    const fs::path path = folder / "progress.db";
    {
      Prefs prefs(path);
      prefs.SetInt("Unlock_ParkLevels", 9);
      prefs.SetString("IsSound", "OFF");
    }
    const auto before = Folder(folder.path());
    Log::ClearCapture();
    {
      FaultVfs vfs;
      c.inject(vfs);
      Prefs prefs(path);
      EXPECT_FALSE(prefs.keptAside());
      EXPECT_FALSE(prefs.durable());
      EXPECT_TRUE(Log::Contains(path.string()));
      EXPECT_EQ(prefs.GetInt("Unlock_ParkLevels"), c.valuesRead ? 9 : 0);
      EXPECT_EQ(prefs.HasKey("IsSound"), c.valuesRead);
      if (c.valuesRead) {
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "progress of this run will not be kept"));
      }
      EXPECT_FALSE(prefs.SetInt("Score", 5));
    }
    EXPECT_EQ(Folder(folder.path()), before) << "the file stays where it is, as it was";
    // Once the disk answers again, everything is there and writable.
    Prefs healed(path);
    EXPECT_TRUE(healed.durable());
    EXPECT_EQ(healed.GetInt("Unlock_ParkLevels"), 9);
    EXPECT_EQ(healed.GetString("IsSound"), "OFF");
  }
}

TEST_F(PrefsFaultsTest, FreshStoreInAFolderThatTakesNoFilesRunsInMemory) {
  FaultVfs vfs;
  vfs.FolderTakesNoNewFiles();
  Prefs prefs(path_);
  EXPECT_FALSE(prefs.durable());
  EXPECT_FALSE(prefs.keptAside());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "kept in memory only"));
  EXPECT_FALSE(prefs.SetInt("Score", 3));
  EXPECT_EQ(prefs.GetInt("Score"), 3);
  EXPECT_TRUE(Folder(folder_.path()).empty());
}

// --- a disk that refuses the writes during play ----------------------------------------------

struct RefusalCase {
  const char* name;
  FaultVfs::Call call;
  int code;
};

const std::vector<RefusalCase> kRefusals = {
    {"a full disk", FaultVfs::Call::Write, SQLITE_FULL},
    {"a flush that fails", FaultVfs::Call::Sync, SQLITE_IOERR_FSYNC},
};

TEST_F(PrefsFaultsTest, WritesTheDiskRefusesInPlayAreKeptAndSavedOnceItTakesThemAgain) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    const fs::path path = folder / "progress.db";
    Log::ClearCapture();
    FaultVfs vfs;
    {
      Prefs prefs(path, std::chrono::hours(1));
      ASSERT_TRUE(prefs.durable());
      prefs.SetInt("Unlock_ParkLevels", 3);
      ASSERT_TRUE(prefs.Save());
      vfs.Fail(c.call, FaultVfs::kWal, c.code);
      prefs.SetInt("TotalScore", 250);
      prefs.SetInt("Unlock_ParkLevels", 4);
      // The result page learns that its progress is not kept; the game plays on from memory.
      EXPECT_FALSE(prefs.Save());
      EXPECT_EQ(prefs.GetInt("TotalScore"), 250);
      EXPECT_TRUE(Log::Contains(LogLevel::Error,
                                "could not save \"TotalScore\", "
                                "\"Unlock_ParkLevels\" to " +
                                    path.string()));
      EXPECT_FALSE(prefs.SetInt("Score", 10)) << "a set while the disk refuses says so";
      EXPECT_FALSE(prefs.Save());
      EXPECT_FALSE(prefs.FinishSave(prefs.StartSave())) << "the same, saved in two halves";
      EXPECT_EQ(RawRows(path), std::vector<std::string>{"'Unlock_ParkLevels'|0|3|NULL"});
      // Once the disk takes writes again, nothing of the spell is missing.
      vfs.Heal();
      EXPECT_TRUE(prefs.Save());
      EXPECT_TRUE(Log::Contains(LogLevel::Info, "takes writes again"));
      EXPECT_TRUE(prefs.SetInt("Score", 20));
    }
    EXPECT_EQ(RawRows(path),
              (std::vector<std::string>{"'Score'|0|20|NULL", "'TotalScore'|0|250|NULL",
                                        "'Unlock_ParkLevels'|0|4|NULL"}));
    // A store closed while the disk refuses says what it could not keep, and the file keeps
    // what it held: it is neither damaged nor moved.
    Log::ClearCapture();
    {
      Prefs prefs(path, std::chrono::hours(1));
      vfs.Fail(c.call, FaultVfs::kWal, c.code);
      prefs.SetInt("TotalScore", 400);
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "this run's last changes are lost"));
    vfs.Heal();
    Prefs reopened(path);
    EXPECT_FALSE(reopened.keptAside());
    EXPECT_EQ(reopened.GetInt("TotalScore"), 250);
    EXPECT_EQ(reopened.GetInt("Score"), 20);
  }
}

// --- two games at once -----------------------------------------------------------------------

// Each child opens the store the moment the pipe closes, saves its own key (it leaves by _exit,
// which skips the close that would write it) and reports through its exit status whether the
// store was durable and said nothing alarming.
pid_t OpenWhenReleased(const fs::path& path, const int release[2], const std::string& key) {
  const pid_t child = fork();
  if (child != 0) return child;
  close(release[1]);
  char byte = 0;
  while (read(release[0], &byte, 1) > 0) {
  }
  Log::Reset();
  Log::SetConsole(false);
  Prefs prefs(path);
  const bool ok = prefs.durable() && prefs.SetInt(key, 1) && prefs.Save() && !prefs.keptAside() &&
                  !Log::Contains(LogLevel::Error, "") && !Log::Contains(LogLevel::Warning, "");
  _exit(ok ? 0 : 1);
}

TEST_F(PrefsFaultsTest, TwoGamesCreatingTheSameFreshStoreBothKeepIt) {
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The folder does not exist yet either, as on a first start.
    const fs::path path = folder_ / ("round" + std::to_string(round)) / "kickshot/progress.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t first = OpenWhenReleased(path, fds, "First");
    const pid_t second = OpenWhenReleased(path, fds, "Second");
    close(fds[0]);
    close(fds[1]);  // both start together
    for (pid_t child : {first, second}) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game lost its store";
    }
    Prefs prefs(path);
    EXPECT_EQ(prefs.GetInt("First"), 1);
    EXPECT_EQ(prefs.GetInt("Second"), 1);
    EXPECT_FALSE(prefs.keptAside());
  }
}

}  // namespace
