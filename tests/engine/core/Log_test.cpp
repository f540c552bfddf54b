// The log's line format, its file, its capture and its reset.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/World.h"

using engine::Log;
using engine::LogEntry;
using engine::LogLevel;

namespace {

// Gives each test a log in its default state and a file path of its own. The log is shared by the
// whole process, so it is reset before and after every test; the console is switched off only
// after ResetAll, which puts the settings back to their defaults. The tests write through Log and
// then compare the captured entries, or the lines that FileLines reads back from the file.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StaticState::ResetAll();
    Log::SetConsole(false);
    // The test's name in the path keeps tests that run side by side out of each other's files.
    path_ = std::filesystem::temp_directory_path() /
            ("ks_log_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
    // The log appends, so a file left from an earlier run would add lines to the ones compared.
    std::filesystem::remove(path_);
  }
  void TearDown() override {
    Log::Reset();
    std::filesystem::remove(path_);
  }
  std::vector<std::string> FileLines() const {
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path path_;
};

TEST(LogFormat, LineIsSecondsLevelAndText) {
  struct Case {
    LogEntry entry;
    const char* line;
  };
  // The time is rounded to three decimals, so 12.3456 becomes 12.346, and the text goes in
  // unchanged, doubled spaces included.
  const Case cases[] = {
      {{0, LogLevel::Info, "Level Compelted"}, "0.000 info Level Compelted"},
      {{12.3456, LogLevel::Warning, "two  spaces"}, "12.346 warning two  spaces"},
      {{1.5, LogLevel::Error, ""}, "1.500 error "},
      {{100, LogLevel::Debug, "x"}, "100.000 debug x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::FormatLine(c.entry), c.line);
}

TEST(LogFormat, LevelNamesReadBack) {
  struct Case {
    const char* text;
    bool known;
    LogLevel level;
  };
  const Case cases[] = {{"debug", true, LogLevel::Debug},     {"info", true, LogLevel::Info},
                        {"Warning", true, LogLevel::Warning}, {"ERROR", true, LogLevel::Error},
                        {"verbose", false, LogLevel::Info},   {"", false, LogLevel::Info}};
  for (const Case& c : cases) {
    // Starts at Info, which is also the level expected after an unknown name.
    LogLevel parsed = LogLevel::Info;
    EXPECT_EQ(engine::ParseLogLevel(c.text, parsed), c.known) << c.text;
    EXPECT_EQ(parsed, c.level) << c.text;
  }
}

TEST_F(LogTest, FileGetsTheWorldsUnscaledTimeAndAppends) {
  {
    // The inner block closes the stream before the log opens the same file, so this line is
    // already written.
    std::ofstream earlier(path_);
    earlier << "from an earlier run\n";
  }
  ASSERT_TRUE(Log::SetFile(path_.string()));
  {
    engine::World world;
    world.time().SetTimeScale(0);  // the stamp is real time: a frozen game still moves it
    // Two frames of 0.25 s give the stamp 0.500, although the scaled time stays at zero.
    world.Frame(0.25);
    world.Frame(0.25);
    Log::Info("half a second in");
    // Debug lies below the default minimum level, Info, so this line must not reach the file.
    Log::Debug("below the level");
  }
  // The clock went away with the world, so the stamp falls back to 0.000.
  Log::Warning("after the world is gone");
  ASSERT_TRUE(Log::SetFile(""));
  Log::Info("not in the file");
  EXPECT_EQ(FileLines(),
            (std::vector<std::string>{"from an earlier run", "0.500 info half a second in",
                                      "0.000 warning after the world is gone"}));
}

TEST_F(LogTest, UnwritableFileIsRefused) {
  // SetUp removed path_, so none of the folders on the way to this file exists.
  EXPECT_FALSE(Log::SetFile((path_ / "no" / "such" / "dir.log").string()));
}

TEST_F(LogTest, CaptureKeepsWhatPassesTheMinimumLevel) {
  Log::SetMinLevel(LogLevel::Warning);
  Log::Info("quiet");
  Log::Warning("Mode  is locked");
  Log::Error("broken");
  ASSERT_EQ(Log::Captured().size(), 2u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
  EXPECT_TRUE(Log::Contains("Mode  is"));
  EXPECT_FALSE(Log::Contains("quiet"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Mode")) << "a level given must match";

  Log::ClearCapture();
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Log::MinLevel(), LogLevel::Warning) << "clearing the capture keeps the settings";
}

TEST_F(LogTest, ResetAllRestoresTheDefaultsAndRunsRegisteredResets) {
  static std::vector<std::string> order;
  // The initializer of a static runs once per process, so the callbacks are not registered again
  // when gtest repeats the test. The list is static as well, because a later ResetAll may still
  // call them.
  static const bool registered = [] {
    engine::StaticState::OnReset([] { order.push_back("first"); });
    engine::StaticState::OnReset([] { order.push_back("second"); });
    return true;
  }();
  (void)registered;
  // On a repeated run the reset in SetUp has already added entries.
  order.clear();
  Log::SetMinLevel(LogLevel::Error);
  // A clock that reads 7.0 lets the last check tell whether the reset replaced it.
  Log::SetClock([] { return 7.0; });
  Log::Error("before");

  engine::StaticState::ResetAll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Log::MinLevel(), LogLevel::Info);
  Log::SetConsole(false);
  Log::Info("after");
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].time, 0.0) << "the clock is back to zero";
}

}  // namespace
