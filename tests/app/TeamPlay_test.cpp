// Team play and the level's own controls as a player meets them.
//
// Level3 is played in this process on the real scene and templates with every engine system but
// drawing: the first kicker cannot score on his own, whatever he pulls, and a pass to his teammate
// followed by the teammate's lob wins. The other cases run the real binary headless on an input
// script and read its log and scene dumps: a pass to a rig that cannot receive it, the restart by
// three fingers and by a click, the pause page's retry and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/level/CameraManager.h"
#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kTurfTop = -5.85f;

// The ways one throw can end.
enum class Outcome { Goal, Pass, Miss };

// One level as a run of the game plays it, on the design screen, past its opening wait.
class PlayedLevel {
 public:
  explicit PlayedLevel(const std::string& scene) {
    engine::StaticState::ResetAll();
    engine::Log::SetConsole(false);
    engine::Prefs::SetInstance(&prefs_);
    static const bool registered = (app::RegisterAllTypes(), true);
    (void)registered;
    engine::Screen::SetSize(1280, 800);
    engine::WorldConfig config;
    config.contentRoot = KS_CONTENT_DIR;
    config.extraContentRoots = {std::filesystem::path(KS_BUILD_DIR) / "assets"};
    world_ = std::make_unique<engine::World>(config);
    input_ = &world_->AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
    world_->AddSystem(std::make_unique<engine::UiSystem>());
    world_->AddSystem(std::make_unique<engine::PhysicsSystem>());
    world_->AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
    world_->AddSystem(std::make_unique<engine::TweenSystem>());
    // As in any level after the first of a run: the launcher takes input at once.
    game::CameraManager::isStart = true;
    loaded_ = world_->scenes().LoadBuildList() && world_->scenes().LoadNow(scene);
    Frames(1);
  }
  ~PlayedLevel() {
    world_.reset();
    engine::Prefs::SetInstance(nullptr);
  }

  bool loaded() const { return loaded_; }
  engine::World& world() { return *world_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Frame(kFrame);
  }

  // Press at (x, y) (top-left pixels), move 6 pixels to start the aim, pull by (dx, dy) over a
  // few frames and let go, as the winning scripts do.
  void Pull(float x, float y, float dx, float dy) {
    input_->PointerDown(x, y);
    Frames(3);
    input_->PointerMove(x - 6, y);
    Frames(3);
    for (int k = 1; k <= 4; ++k) {
      input_->PointerMove(x - 6 + dx * k / 4, y + dy * k / 4);
      Frames(2);
    }
    Frames(3);
    input_->PointerUp();
  }

  // Plays on until the throw ends: in the net, at a figure of the other rig, or lost. A ball
  // rolling on the turf slower than 5 m/s cannot climb the 3.85 of the pedestal any more (at half
  // gravity that takes 5.9 m/s), so it is lost as surely as one that runs out its 6 s.
  Outcome Follow(double seconds = 6.4) {
    engine::Log::ClearCapture();
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      world_->Frame(kFrame);
      if (engine::Log::Contains("Level Compelted")) return Outcome::Goal;
      if (engine::Log::Contains("This is To Pass the Ball")) return Outcome::Pass;
      engine::Object* ball = world_->FindWithTag("SoccerBall");
      auto* body = ball ? ball->GetComponent<engine::Rigidbody2D>() : nullptr;
      if (body && ball->activeInHierarchy() && ball->transform().position().y < kTurfTop + 0.35f &&
          body->velocity().Length() < 5)
        return Outcome::Miss;
    }
    return Outcome::Miss;
  }

  // Plays the level again from its start.
  void Replay() {
    world_->scenes().ReloadScene();
    Frames(2);
  }

 private:
  kstest::TempFolder store_;
  engine::Prefs prefs_{store_ / "progress.db"};
  std::unique_ptr<engine::World> world_;
  engine::InputSystem* input_ = nullptr;
  bool loaded_ = false;
};

// Where the winning script presses: the kicker's pass, then the teammate's lob, each pulled from
// the point the finger moved 6 pixels to (tests/fixtures/levels/Level3_win.txt).
constexpr float kPressX = 500, kPressY = 400;
constexpr float kPassDx = -24, kPassDy = 18;
constexpr float kLobDx = -26, kLobDy = 66;

TEST(TeamPlayLevel3, NoPullOfTheKickerScoresWithoutThePass) {
  PlayedLevel level("Level3");
  ASSERT_TRUE(level.loaded());
  // Every pull up to 90 pixels each way (40 m/s), forward, backward, up and down, in steps of 3
  // pixels (0.05 world units, 1.3 m/s).
  int passes = 0;
  std::vector<std::string> goals;
  for (int dx = -90; dx <= 90; dx += 3)
    for (int dy = -90; dy <= 90; dy += 3) {
      level.Replay();
      level.Pull(kPressX, kPressY, static_cast<float>(dx), static_cast<float>(dy));
      const Outcome o = level.Follow();
      if (o == Outcome::Goal) goals.push_back(std::to_string(dx) + "," + std::to_string(dy));
      if (o == Outcome::Pass) ++passes;
    }
  EXPECT_TRUE(goals.empty()) << goals.size() << " pulls score on their own, the first "
                             << goals.front();
  EXPECT_GT(passes, 20) << "the teammate can be reached from many pulls";
}

TEST(TeamPlayLevel3, ThePassThenTheTeammatesLobWinsAroundTheScriptedPulls) {
  PlayedLevel level("Level3");
  ASSERT_TRUE(level.loaded());
  // The lob's window is a patch of pulls, not a knife edge: 6 pixels across and 20 down around
  // the scripted one all score.
  for (float ddx : {-3.f, -1.f, 0.f, 2.f, 3.f})
    for (float ddy : {-10.f, -5.f, 0.f, 5.f, 10.f}) {
      SCOPED_TRACE(testing::Message() << "the lob moved by " << ddx << ", " << ddy);
      level.Replay();
      level.Pull(kPressX, kPressY, kPassDx, kPassDy);
      ASSERT_EQ(level.Follow(), Outcome::Pass);
      level.Frames(20);
      level.Pull(kPressX, kPressY, kLobDx + ddx, kLobDy + ddy);
      EXPECT_EQ(level.Follow(), Outcome::Goal);
    }
}

// --- runs of the binary -----------------------------------------------------------------------

const std::filesystem::path kFixtures = std::filesystem::path(KS_FIXTURES_DIR) / "teamplay";

struct Seen {
  std::string dump;  // the dump's name
  std::string path;
  std::string what;
  std::string expected;
  std::string why;
};

// One headless run in a scratch folder. `scene` is a shipped scene, or a scene of the fixtures
// folder, played with the shipped templates in a copy of the content folder.
class BinaryRun {
 public:
  BinaryRun(const std::string& scene, const std::string& script, double seconds,
            std::vector<std::pair<std::string, int>> store = {}) {
    std::string content = KS_CONTENT_DIR;
    if (std::filesystem::exists(kFixtures / (scene + ".json"))) {
      const std::filesystem::path copy = dir_ / "content";
      std::filesystem::copy(KS_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
      std::filesystem::copy_file(kFixtures / (scene + ".json"),
                                 copy / "scenes" / (scene + ".json"));
      std::ofstream(copy / "build.json") << R"({"scenes": [")" << scene << R"("]})";
      content = copy.string();
    }
    for (const auto& [key, value] : store) store_.Set(key, std::to_string(value));
    dir_.Write("in.txt", script);
    result_ = apptest::RunKickshot(
        {"--headless", "--content", content, "--scene", scene, "--input",
         (dir_ / "in.txt").string(), "--log", (dir_ / "run.log").string(), "--prefs",
         store_.path().string(), "--seconds", std::to_string(seconds)},
        dir_.path());
  }

  int exitCode() const { return result_.exitCode; }
  std::string Log() const { return apptest::ReadText(dir_ / "run.log"); }
  int Count(const std::string& line) const {
    int n = 0;
    for (size_t at = Log().find(line); at != std::string::npos; at = Log().find(line, at + 1)) ++n;
    return n;
  }
  void Expect(const std::vector<Seen>& checks) const {
    for (const Seen& c : checks) {
      SCOPED_TRACE(c.why);
      const std::filesystem::path file = dir_ / c.dump;
      const nlohmann::json dump = std::filesystem::exists(file)
                                      ? nlohmann::json::parse(apptest::ReadText(file))
                                      : nlohmann::json();
      EXPECT_EQ(apptest::Seen(dump, c.path, c.what), c.expected) << c.path << " in " << c.dump;
    }
  }
  // A dump line for the script: "<t> dump <name>".
  static std::string DumpAt(const std::string& t, const std::string& name) {
    return t + " dump " + name + "\n";
  }
  // The lines of a script and further lines merged by their times (the binary wants times that
  // never decrease), comments dropped.
  static std::string Merged(const std::string& script, const std::string& more) {
    std::vector<std::pair<double, std::string>> lines;
    std::istringstream in(script + more);
    for (std::string line; std::getline(in, line);) {
      line = line.substr(0, line.find('#'));
      double t = 0;
      if (std::istringstream(line) >> t) lines.emplace_back(t, line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [t, line] : lines) text += line + "\n";
    return text;
  }

 private:
  apptest::ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "prefs.db", dir_.path()};
  apptest::BinaryResult result_;
};

const std::string kLauncher = "LevelRig/PlayerRig/BallPoint";
const std::string kPausePage = "LevelRig/Canvas/PausePage";

TEST(TeamPlayRuns, APassToARigWithoutALaunchPointGivesTheKickerTheBallBack) {
  const std::string script = BinaryRun::Merged(
      apptest::ReadText(kFixtures / "PassToNobody_twice.txt"),
      BinaryRun::DumpAt("5.0", "passed.json") + BinaryRun::DumpAt("6.7", "again.json"));
  BinaryRun run("PassToNobody", script, 6.8);
  ASSERT_EQ(run.exitCode(), 0) << run.Log();
  EXPECT_EQ(run.Count("This is To Pass the Ball"), 1) << run.Log();
  run.Expect({
      {"passed.json", kLauncher, "active", "true", "the kicker keeps the play"},
      {"passed.json", kLauncher, "BallSoccer.isBallThrown", "false", "ready to throw again"},
      {"passed.json", kLauncher + "/Ball", "active", "true", "with the ball at his feet"},
      {"passed.json", "LevelRig/Canvas/BallsLeft", "Text.text", "3", "no throw was spent"},
      {"again.json", kLauncher, "BallSoccer.isBallThrown", "true", "and his next throw leaves"},
  });
}

TEST(TeamPlayRuns, ThreeFingersRestartOncePerTouch) {
  // Each touch is held for half a second: thirty frames with three fingers down.
  BinaryRun run("Level1", "1.0 touches 3\n1.5 touches 0\n2.0 touches 3\n2.5 touches 0\n", 3.0);
  ASSERT_EQ(run.exitCode(), 0) << run.Log();
  EXPECT_EQ(run.Count("Loaded scene Level1"), 3) << "the start and one restart per touch\n"
                                                 << run.Log();
}

TEST(TeamPlayRuns, ClickingTheRestartControlRestartsTheLevel) {
  BinaryRun run("RestartControl",
                "1.0 tap RestartControl\n" + BinaryRun::DumpAt("1.2", "after.json"), 1.3);
  ASSERT_EQ(run.exitCode(), 0) << run.Log();
  EXPECT_EQ(run.Count("Loaded scene RestartControl"), 2) << run.Log();
  run.Expect({{"after.json", "", "scene", "RestartControl", "the same level, from its start"}});
}

TEST(TeamPlayRuns, RetryPlaysTheShownLevelWhateverTheStoreSelects) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, int>> store;
  };
  const std::vector<Case> cases = {
      {"a stale selection of another level", {{"SelectMode", 1}, {"SelectParkLevel", 2}}},
      {"no world selected", {{"SelectMode", 0}}},
      {"a selection outside the worlds", {{"SelectMode", 7}, {"SelectParkLevel", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script =
        "1.0 tap PauseButton\n1.5 tap RetryButton\n" + BinaryRun::DumpAt("2.0", "retried.json");
    BinaryRun run("Level1", script, 2.1, c.store);
    ASSERT_EQ(run.exitCode(), 0) << run.Log();
    EXPECT_EQ(run.Count("Loaded scene Level1"), 2) << run.Log();
    EXPECT_FALSE(apptest::Has(run.Log(), "Loaded scene Level2")) << run.Log();
    run.Expect({
        {"retried.json", "", "scene", "Level1", "the level on the screen again"},
        {"retried.json", kPausePage, "active", "false", "with no pause page in front of it"},
    });
  }
}

TEST(TeamPlayRuns, BackPausesTheLevelAndResumesIt) {
  const std::string script = "1.0 key back\n" + BinaryRun::DumpAt("1.2", "paused.json") +
                             "1.5 key back\n" + BinaryRun::DumpAt("1.7", "resumed.json");
  BinaryRun run("Level1", script, 1.8);
  ASSERT_EQ(run.exitCode(), 0) << run.Log();
  run.Expect({
      {"paused.json", kPausePage, "active", "true", "back in the level pauses it"},
      {"resumed.json", kPausePage, "active", "false", "back on the pause page resumes"},
      {"resumed.json", "LevelRig/Canvas/PauseButton", "active", "true", "the level goes on"},
  });
}

}  // namespace
