#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Prefs;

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
