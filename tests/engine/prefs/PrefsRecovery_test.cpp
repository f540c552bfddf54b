// What survives when things go wrong: a process killed mid-write, and files that are not (or no
// longer) a store of ours. Stores that are ours but hold what this build cannot read, and errors
// around the file, are PrefsFaults_test's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

class PrefsRecoveryTest : public testing::Test {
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

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// --- a killed process --------------------------------------------------------------------------

std::string Key(int round, const char* what, int i) {
  return "R" + std::to_string(round) + what + std::to_string(i);
}

// A result page's worth of play: the child saves after every this many iterations.
constexpr int kSaveEvery = 4;
// The child gathers its sets this briefly, so that many commits are written behind between its
// saves and a kill lands in the middle of one as easily as in a save.
constexpr std::chrono::milliseconds kChildWriteBehind{3};

// The child: writes until killed, three values an iteration with a pause of up to 2 ms between
// iterations, as bounces come. Every kSaveEvery-th iteration it saves and then acknowledges that
// iteration through the pipe, the way a result page keeps what it shows: acknowledged progress
// is saved progress.
[[noreturn]] void WriteUntilKilled(const fs::path& path, int round, int ackFd) {
  Prefs prefs(path, kChildWriteBehind);
  std::mt19937 random(static_cast<unsigned>(round));
  for (int i = 0; prefs.durable(); ++i) {
    bool kept = prefs.SetInt(Key(round, "K", i), i) &&
                prefs.SetString(Key(round, "S", i), "v" + std::to_string(i)) &&
                prefs.SetInt(Key(round, "Last", 0), i);
    if (kept && i % kSaveEvery == kSaveEvery - 1) {
      kept = prefs.Save() && write(ackFd, &i, sizeof i) == static_cast<ssize_t>(sizeof i);
    }
    if (!kept) break;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random)));
  }
  _exit(1);
}

bool ReadAck(int fd, int& value) {
  char* out = reinterpret_cast<char*>(&value);
  size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(fd, out + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Kills a writer `pause` microseconds after a number of acknowledged iterations (0: before it has
// even opened the store), then returns every acknowledgement it managed to send.
std::vector<int> KillWriterAfter(const fs::path& path, int round, int acks, int pause) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    WriteUntilKilled(path, round, fds[1]);
  }
  close(fds[1]);
  std::vector<int> acked;
  int value = 0;
  while (static_cast<int>(acked.size()) < acks && ReadAck(fds[0], value)) acked.push_back(value);
  // Anywhere in what follows: sets, a commit written behind, a save.
  std::this_thread::sleep_for(std::chrono::microseconds(pause));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
  // Sent before the kill but not read yet: acknowledged all the same.
  while (ReadAck(fds[0], value)) acked.push_back(value);
  close(fds[0]);
  return acked;
}

// How many of the round's iterations the file holds, when it holds the store exactly as it stood
// after some set of the child's (its sets in order: K0, S0, Last = 0, K1, S1, Last = 1, ...):
// a kill may lose the latest sets, never one from before them.
int IterationsKept(const Prefs& prefs, int round) {
  int ks = 0, ss = 0, others = 0;
  const std::string k = "R" + std::to_string(round) + "K", s = "R" + std::to_string(round) + "S";
  for (const Prefs::Entry& e : prefs.List()) {
    if (e.key.rfind(k, 0) == 0) ++ks;
    if (e.key.rfind(s, 0) == 0) ++ss;
    if (e.key.rfind("R" + std::to_string(round), 0) == 0) ++others;
  }
  others -= ks + ss;
  // No hole: the keys held are the first ones, each with its own value.
  for (int i = 0; i < std::max(ks, ss); ++i) {
    EXPECT_EQ(prefs.GetInt(Key(round, "K", i), -1), i < ks ? i : -1) << "round " << round;
    EXPECT_EQ(prefs.GetString(Key(round, "S", i), "absent"),
              i < ss ? "v" + std::to_string(i) : "absent")
        << "round " << round;
  }
  const int last = prefs.GetInt(Key(round, "Last", 0), -1);
  EXPECT_EQ(others, last >= 0 ? 1 : 0) << "round " << round;
  const bool afterAnIteration = ks == last + 1 && ss == last + 1;
  const bool afterK = ks == last + 2 && ss == last + 1;
  const bool afterS = ks == last + 2 && ss == last + 2;
  EXPECT_TRUE(afterAnIteration || afterK || afterS)
      << "round " << round << ": " << ks << " K, " << ss << " S, Last " << last;
  return ss;
}

TEST_F(PrefsRecoveryTest, EveryAcknowledgedWriteSurvivesAKill) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // One file through every round: each round also reopens what the earlier kills left behind,
  // and everything acknowledged in any round so far must still be there.
  std::vector<std::vector<int>> ackedByRound;
  for (int round = 0; round < 6; ++round) {
    const int acks = round == 0 ? 0 : std::uniform_int_distribution<int>(1, 40)(random);
    const int pause = std::uniform_int_distribution<int>(0, 20000)(random);
    ackedByRound.push_back(KillWriterAfter(path_, round, acks, pause));
    Prefs prefs(path_);
    ASSERT_TRUE(prefs.durable());
    EXPECT_FALSE(prefs.keptAside());
    for (int r = 0; r <= round; ++r) {
      const int kept = IterationsKept(prefs, r);
      if (!ackedByRound[r].empty()) {
        EXPECT_GT(kept, ackedByRound[r].back()) << "round " << r << " after " << round;
      }
    }
  }
}

// --- damaged files ---------------------------------------------------------------------------

bool Digits(const std::string& text, size_t from, size_t count) {
  if (text.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// "progress.db.damaged-YYYYmmdd-HHMMSS" plus the counter suffix ("-2") when one is expected.
bool IsAsideName(const std::string& name, const std::string& counter = "") {
  const std::string prefix = "progress.db.damaged-";
  const size_t stamp = prefix.size();
  return name.rfind(prefix, 0) == 0 && Digits(name, stamp, 8) && name.size() > stamp + 8 &&
         name[stamp + 8] == '-' && Digits(name, stamp + 9, 6) && name.substr(stamp + 15) == counter;
}

void Sql(const fs::path& path, const std::string& sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Left un-checkpointed, the file's content lives only in its -wal, as after a kill.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string RandomBytes(size_t count) {
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
    "svalue TEXT) WITHOUT ROWID;";

// A store of ours with enough values to span many pages, cut in half.
void TruncatedStore(const fs::path& path) {
  {
    Prefs prefs(path);
    for (int i = 0; i < 400; ++i) prefs.SetString("Key" + std::to_string(i), std::string(300, 'x'));
  }
  fs::resize_file(path, fs::file_size(path) / 2);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

const std::vector<DamageCase> kDamageCases = {
    {"random bytes", [](const fs::path& p) { WriteBytes(p, RandomBytes(8192)); }},
    {"a text file", [](const fs::path& p) { WriteBytes(p, "{\"Score\": 12}\n"); }},
    {"a database of another program",
     [](const fs::path& p) {
       Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
     }},
    {"our table under a version before the first",
     [](const fs::path& p) {
       Sql(p, std::string(kOurTable) +
                  "INSERT INTO prefs VALUES('Score', 0, 5, NULL);"
                  "PRAGMA user_version = -3;");
     }},
    {"our table with a column we never wrote",
     [](const fs::path& p) {
       Sql(p,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, "
           "svalue TEXT, fvalue REAL); PRAGMA user_version = 1;");
     }},
    {"a store cut in half", TruncatedStore},
    {"another program's database living in its WAL",
     [](const fs::path& p) {
       Sql(p,
           "PRAGMA journal_mode=WAL; CREATE TABLE scores(points INTEGER);"
           "INSERT INTO scores VALUES(3);",
           true);
     }},
};

TEST_F(PrefsRecoveryTest, DamagedFileIsKeptAsideIntactAndAFreshStoreStarts) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    kstest::TempFolder folder;
    const fs::path path = folder / "progress.db";
    c.make(path);
    const std::string original = Bytes(path);
    const fs::path wal = path.string() + "-wal";
    const bool hadWal = fs::exists(wal);
    const std::string originalWal = hadWal ? Bytes(wal) : "";
    Log::ClearCapture();
    {
      Prefs prefs(path);
      ASSERT_TRUE(prefs.keptAside());
      const fs::path aside = *prefs.keptAside();
      EXPECT_EQ(aside.parent_path(), path.parent_path());
      EXPECT_TRUE(IsAsideName(aside.filename().string())) << aside;
      EXPECT_EQ(Bytes(aside), original);
      if (hadWal) {
        EXPECT_EQ(Bytes(aside.string() + "-wal"), originalWal);
      }
      EXPECT_TRUE(Log::Contains(LogLevel::Error, aside.string()));
      EXPECT_TRUE(prefs.durable());
      EXPECT_TRUE(prefs.List().empty());
      EXPECT_TRUE(prefs.SetInt("Score", 3));
    }
    Prefs reopened(path);
    EXPECT_FALSE(reopened.keptAside());
    EXPECT_EQ(reopened.GetInt("Score"), 3);
  }
}

std::string StampAt(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST_F(PrefsRecoveryTest, KeptFilesAreNeverOverwritten) {
  // Earlier damaged files under every name the next few seconds could produce.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  for (int second = 0; second < 30; ++second) {
    earlier.push_back(path_.string() + ".damaged-" + StampAt(now + second));
    WriteBytes(earlier.back(), "earlier " + std::to_string(second));
  }
  WriteBytes(path_, RandomBytes(4096));
  Prefs prefs(path_);
  ASSERT_TRUE(prefs.keptAside());
  EXPECT_TRUE(IsAsideName(prefs.keptAside()->filename().string(), "-2")) << *prefs.keptAside();
  EXPECT_EQ(Bytes(*prefs.keptAside()), RandomBytes(4096));
  for (size_t second = 0; second < earlier.size(); ++second) {
    EXPECT_EQ(Bytes(earlier[second]), "earlier " + std::to_string(second));
  }
}

}  // namespace
