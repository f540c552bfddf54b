// A run told to stop, as a shell user or a supervisor tells it: Ctrl-C (SIGINT) or SIGTERM in the
// middle of a long run, headless and in a window. The run stops at the end of its frame, says so
// in its log, exits with 128 + the signal, and the player's store still reads with everything in
// it, what was there before and what the run wrote.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::ScratchDir;

struct StopCase {
  const char* name;
  bool window;
  int signal;
  int exitCode;
  const char* logLine;
};

TEST(StopSignal, StopsTheRunAtAFrameEndAndKeepsTheStore) {
  const std::vector<StopCase> cases = {
      {"headless, SIGTERM", false, SIGTERM, 128 + SIGTERM, "headless run stopped by SIGTERM"},
      {"headless, Ctrl-C", false, SIGINT, 128 + SIGINT, "headless run stopped by SIGINT"},
      {"window, SIGTERM", true, SIGTERM, 128 + SIGTERM, "window run stopped by SIGTERM"},
      {"window, Ctrl-C", true, SIGINT, 128 + SIGINT, "window run stopped by SIGINT"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The window cases come last: without Xvfb the headless ones have still been played.
    if (c.window && !apptest::HaveXvfb()) GTEST_SKIP() << "xvfb is not installed";
    ScratchDir dir;
    // A player's progress from earlier days, which a stopped run must not lose.
    apptest::PrefsDb store(dir / "progress.db", dir.path());
    ASSERT_TRUE(store.Set("Unlock_ParkLevels", "3"));
    ASSERT_EQ(store.Prefs({"set", "PlayerName", "Ada", "--string"}).exitCode, 0);

    std::unique_ptr<apptest::VirtualScreen> screen;
    std::vector<std::string> env;
    std::vector<std::string> args = {"--content", KS_CONTENT_DIR, "--scene", "Level1", "--prefs",
                                     store.path().string(), "--log", (dir / "run.log").string(),
                                     "--log-level", "debug",
                                     // far longer than any test may wait
                                     "--seconds", "100000"};
    if (c.window) {
      screen = std::make_unique<apptest::VirtualScreen>("1280x800", dir.path());
      ASSERT_TRUE(screen->ok()) << ReadText(dir / "xvfb-err.txt");
      env = screen->WindowEnv();
    } else {
      args.insert(args.begin(), "--headless");
    }
    auto run = apptest::StartKickshot(args, dir.path(), env);
    ASSERT_TRUE(run->started());

    // The level is under way once it has written its score for this attempt.
    ASSERT_TRUE(apptest::WaitForText(dir / "run.log", "Loaded scene Level1", 60))
        << ReadText(dir / "run.log") << run->err();
    ASSERT_TRUE(apptest::WaitUntil([&] { return store.Get("Score").has_value(); }, 60));
    ASSERT_TRUE(run->Signal(c.signal));
    const std::optional<int> code = run->WaitForExit(60);
    ASSERT_TRUE(code.has_value()) << "still running after the signal";
    EXPECT_EQ(*code, c.exitCode) << run->err();

    const std::string log = ReadText(dir / "run.log");
    EXPECT_TRUE(Has(log, c.logLine)) << log;
    EXPECT_FALSE(Has(log, " error ")) << log;
    EXPECT_FALSE(Has(log, "run ended")) << log;

    const apptest::BinaryResult list = store.Prefs({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    for (const char* row : {"PlayerName = \"Ada\"\n", "Score = 0\n", "Unlock_ParkLevels = 3\n"})
      EXPECT_TRUE(Has(list.out, row)) << row << " missing from\n" << list.out;
    EXPECT_TRUE(list.err.empty()) << list.err;
  }
}

}  // namespace
