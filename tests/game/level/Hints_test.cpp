// Reading the solver's solutions for the hints: a script becomes the throws the demonstration
// plays (a throw per "wait ready", times in frames at 60 a second, the pointer where the script
// put it) and the first throw's pull the ghost path is aimed with; and the pull is carried to
// other screens as the fitted camera sees them.
#include "game/level/Hints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/input/InputScript.h"
#include "game/common/Levels.h"

namespace game {
namespace {

using Kind = ShotEvent::Kind;

struct Seen {
  Kind kind;
  int frame;
  float x, y;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> EventsOf(const ShotThrow& t) {
  std::vector<Seen> out;
  for (const ShotEvent& e : t.events) out.push_back({e.kind, e.frame, e.x, e.y});
  return out;
}

std::optional<hints::Solution> FromText(const std::string& text) {
  const engine::InputScript script = engine::ParseInputScript(text, "solution.txt");
  EXPECT_TRUE(script.ok()) << script.error;
  return hints::SolutionFromScript(script, 9);
}

TEST(HintSolution, EachWaitStartsAThrowTimedInFramesFromIt) {
  const std::optional<hints::Solution> s = FromText(
      "# a pointer before the launcher is ready is no throw\n"
      "0.1 down 10 10\n0.2 up\n"
      "0.3 wait ready\n"
      "0 down 500 400\n0.05 move 494 400\n0.2 move 444 430\n0.35 up\n"
      "0.4 wait ready\n"
      "0 down 500 400\n0.1 move 530 410\n0.2 up\n"
      "0.3 dump state.json\n7.1 quit\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->record.level, 9);
  EXPECT_EQ(s->record.screenWidth, 1280);
  EXPECT_EQ(s->record.screenHeight, 800);
  ASSERT_EQ(s->record.throws.size(), 2u);
  EXPECT_EQ(EventsOf(s->record.throws[0]), (std::vector<Seen>{{Kind::Down, 0, 500, 400},
                                                              {Kind::Move, 3, 494, 400},
                                                              {Kind::Move, 12, 444, 430},
                                                              {Kind::Up, 21, 444, 430}}));
  EXPECT_EQ(EventsOf(s->record.throws[1]),
            (std::vector<Seen>{
                {Kind::Down, 0, 500, 400}, {Kind::Move, 6, 530, 410}, {Kind::Up, 12, 530, 410}}));
  EXPECT_EQ(s->firstPull, engine::Vec2(-56, 30));
}

TEST(HintSolution, AScriptWithoutAThrowIsNoSolution) {
  const std::vector<std::string> scripts = {
      "", "0 wait ready\n1 quit\n",
      "0 down 500 400\n0.1 move 450 420\n0.2 up\n",        // never waits for the launcher
      "0 wait ready\n0 down 500 400\n0.1 move 450 420\n",  // never lets go
  };
  for (const std::string& text : scripts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(FromText(text));
  }
}

TEST(HintSolution, ThePullScalesWithTheScreenAsTheCameraIsFitted) {
  struct Case {
    int width, height;
    float scale;
  };
  const std::vector<Case> cases = {
      {1280, 800, 1},       // the solver's own screen
      {2400, 1080, 1.35f},  // wider: the height decides
      {1024, 768, 0.8f},    // narrower: the camera is widened, the width decides
      {2560, 1600, 2},      // the same shape, larger
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const engine::Vec2 pull = hints::PullOnScreen({-50, 44}, c.width, c.height);
    EXPECT_FLOAT_EQ(pull.x, -50 * c.scale);
    EXPECT_FLOAT_EQ(pull.y, 44 * c.scale);
  }
}

// The demonstration on another screen: each press lands where it would on the solver's screen,
// scaled, and the pointer travels the pull the throw needs there.
TEST(HintSolution, TheDemonstrationIsMadeForTheScreenItIsShownOn) {
  const std::optional<hints::Solution> s =
      FromText("0 wait ready\n0 down 500 400\n0.1 move 450 420\n0.2 up\n");
  ASSERT_TRUE(s);
  const ShotRecord wide = hints::RecordOnScreen(s->record, 2400, 1080);
  EXPECT_EQ(wide.screenWidth, 2400);
  EXPECT_EQ(wide.screenHeight, 1080);
  ASSERT_EQ(wide.throws.size(), 1u);
  // Pressed at (500/1280, 400/800) of the screen; the pull of (-50, 20) is 1.35 times as long.
  EXPECT_EQ(EventsOf(wide.throws[0]), (std::vector<Seen>{{Kind::Down, 0, 937.5f, 540},
                                                         {Kind::Move, 6, 937.5f - 67.5f, 567},
                                                         {Kind::Up, 12, 937.5f - 67.5f, 567}}));
  const ShotRecord same = hints::RecordOnScreen(s->record, 1280, 800);
  EXPECT_EQ(EventsOf(same.throws[0]), EventsOf(s->record.throws[0]));
}

// Every level ships its solution where the game looks for it, and it reads as the throws its
// header says the solver won with.
TEST(HintSolution, EveryLevelShipsASolutionTheGameReads) {
  const engine::Content content{std::filesystem::path(KS_CONTENT_DIR)};
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(LevelSceneName(level));
    std::ifstream file(std::filesystem::path(KS_CONTENT_DIR) / "solutions" /
                       (LevelSceneName(level) + ".txt"));
    std::string first;
    std::getline(file, first);
    // "... won by `kickshot solve` in 2 throws (...)". (Read by hand: std::regex trips a false
    // warning of g++ 12 under the sanitizer build.)
    const size_t in = first.find(" in ");
    ASSERT_NE(in, std::string::npos) << first;
    const std::string count = first.substr(in + 4, first.find(' ', in + 4) - (in + 4));
    ASSERT_FALSE(count.empty()) << first;
    ASSERT_TRUE(first.compare(in + 4 + count.size(), 6, " throw") == 0) << first;
    const std::optional<hints::Solution> s = hints::LoadSolution(content, level);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->record.level, level);
    EXPECT_EQ(s->record.throws.size(), std::stoul(count));
    EXPECT_GT(s->firstPull.Length(), 5.0f) << "a pull long enough to aim";
  }
}

}  // namespace
}  // namespace game
