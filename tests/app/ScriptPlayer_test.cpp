/*
 * Steps a small world through 60 Hz frames to check when scripted input takes effect and where it
 * goes. Script text is parsed into events, a player applies those due at the frame's start time,
 * then the world runs the frame, and the tests read the input system, the log or what the hooks
 * recorded. That order matters, since an event has to be applied before the frame that is to show
 * it. Loop counters start at 0 while frame numbers start at 1, so counter k is frame k + 1.
 */
#include "app/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/app/BinaryRun.h"

namespace app {
namespace {

// Start times are computed as k * kDt, not by repeated addition, so rounding does not build up;
// several scripts put an event exactly on a frame start, where drift could move it by a frame.
constexpr double kDt = 1.0 / 60.0;

// A run's frame loop in miniature: what the input showed in each frame, frame 1 first.
struct Frames {
  std::vector<bool> down, held, released;
  std::vector<engine::Vec2> position;
  int ran = 0;
};

// Stops early when ApplyDue returns false, and that frame is neither run nor recorded. A parse
// error is reported with EXPECT because ASSERT cannot be used in a function that returns a value,
// so the loop still runs afterwards.
Frames Play(const std::string& script, int frames, RunHooks hooks = {}) {
  InputScript parsed = ParseInputScript(script, "t.txt");
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  ScriptPlayer player(parsed.events, std::move(hooks));
  engine::World world;
  auto& in = world.AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
  Frames seen;
  for (int k = 0; k < frames; ++k) {
    if (!player.ApplyDue(k * kDt, world, in)) break;
    world.Frame(kDt);
    ++seen.ran;
    seen.down.push_back(in.pointerWentDown());
    seen.held.push_back(in.pointerHeld());
    seen.released.push_back(in.pointerReleased());
    seen.position.push_back(in.pointerPosition());
  }
  return seen;
}

TEST(ScriptPlayer, EventsApplyOnTheFirstFrameStartingAtOrAfterTheirTime) {
  // Frame n starts at (n - 1) / 60 s: 0.5 s is exactly the start of frame 31, 0.51 s falls
  // inside frame 31 and so waits for frame 32.
  Frames f = Play("0 down 10 10\n0.5 move 20 20\n0.51 up\n", 40);
  EXPECT_TRUE(f.down[0]);
  // Script y counts from the top and the input's from the bottom, so 10 becomes 800 - 10 = 790.
  // Index 29 is frame 30, the last one before the move.
  EXPECT_EQ(f.position[29], (engine::Vec2{10, 790}));
  EXPECT_EQ(f.position[30], (engine::Vec2{20, 780}));
  EXPECT_TRUE(f.held[30]);
  EXPECT_TRUE(f.released[31]);
  EXPECT_FALSE(f.held[31]);
}

TEST(ScriptPlayer, EventsOfOneFrameApplyInFileOrder) {
  Frames f = Play("0.1 down 10 10\n0.1 up\n0.1 move 30 30\n", 10);
  // Press and release must both show although they share frame 7 (0.1 s is counter 6), and the
  // move after the release still shifts the position.
  EXPECT_TRUE(f.down[6] && f.released[6]);
  EXPECT_EQ(f.position[6], (engine::Vec2{30, 770}));
}

// 0.1 s is the start of counter 6, so only counters 0 to 5 have run: six frames.
TEST(ScriptPlayer, QuitEndsTheRunBeforeItsFrame) { EXPECT_EQ(Play("0.1 quit\n", 100).ran, 6); }

TEST(ScriptPlayer, TapPressesOnTheLocatedPointAndReleasesNextFrame) {
  RunHooks hooks;
  hooks.locate = [](engine::World&, std::string_view name) -> std::optional<engine::Vec2> {
    if (name == "Play") return engine::Vec2{640, 100};  // engine pixels, from the bottom
    return std::nullopt;
  };
  // Emptied first so that a message logged by an earlier test cannot satisfy the check below.
  engine::Log::ClearCapture();
  Frames f = Play("0 tap Play\n0.5 tap Missing\n", 40, hooks);
  EXPECT_TRUE(f.down[0] && f.held[0]);
  // The hook's point already counts from the bottom, so its y of 100 arrives unflipped, unlike
  // coordinates written in a script.
  EXPECT_EQ(f.position[0], (engine::Vec2{640, 100}));
  EXPECT_TRUE(f.released[1]);
  EXPECT_FALSE(f.down[30]);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "tap: cannot locate 'Missing'"));
}

TEST(ScriptPlayer, ARoutedPointerGoesToItsSinkInOrderAndLeavesTheInputAlone) {
  // A window run hands the pointer to the platform's event queue; the input hears of it only
  // through that queue, so nothing may reach it directly.
  InputScript parsed =
      ParseInputScript("0 down 10 20\n0 move 30 40\n0.1 up\n0.2 tap Play\n0.3 key back\n", "t.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  RunHooks hooks;
  hooks.locate = [](engine::World&, std::string_view) -> std::optional<engine::Vec2> {
    return engine::Vec2{640, 100};  // engine pixels, from the bottom
  };
  ScriptPlayer player(parsed.events, hooks);
  std::vector<std::pair<ScriptAction, engine::Vec2>> sunk;
  player.RoutePointerThrough(
      [&](ScriptAction action, engine::Vec2 at) { sunk.emplace_back(action, at); });
  engine::World world;
  auto& in = world.AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
  bool everDown = false, backSeen = false;
  for (int k = 0; k < 30; ++k) {
    ASSERT_TRUE(player.ApplyDue(k * kDt, world, in));
    world.Frame(kDt);
    everDown = everDown || in.pointerWentDown() || in.pointerHeld();
    backSeen = backSeen || in.backPressed();
  }
  EXPECT_FALSE(everDown);
  EXPECT_TRUE(backSeen) << "keys still go straight in";
  // The sink gets y from the top: a scripted point passes as written, while the tap's located y of
  // 100 becomes 800 - 100 = 700. The tap arrives as a Down and an Up; the point of an Up is not
  // compared.
  const std::vector<std::pair<ScriptAction, engine::Vec2>> expected = {
      {ScriptAction::Down, {10, 20}},
      {ScriptAction::Move, {30, 40}},
      {ScriptAction::Up, {}},
      {ScriptAction::Down, {640, 700}},
      {ScriptAction::Up, {}}};
  ASSERT_EQ(sunk.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sunk[i].first, expected[i].first) << i;
    if (expected[i].first != ScriptAction::Up) {
      EXPECT_EQ(sunk[i].second, expected[i].second) << i;
    }
  }
}

TEST(ScriptPlayer, WithoutARendererTapsAndScreenshotsOnlyLog) {
  engine::Log::ClearCapture();
  Frames f = Play("0 tap Play\n0 screenshot a.png\n", 3);
  EXPECT_FALSE(f.down[0]);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "tap: cannot locate 'Play'"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "screenshots need a renderer"));
}

TEST(ScriptPlayer, ScreenshotHookGetsThePathAtItsTime) {
  RunHooks hooks;
  std::vector<std::pair<std::string, uint64_t>> shots;
  hooks.screenshot = [&shots](engine::World& w, const std::filesystem::path& p) {
    shots.emplace_back(p.string(), w.time().frameCount());
  };
  Play("0.5 screenshot s.png\n", 40, hooks);
  // Taken before frame 31 runs: the picture of frame 30, which ends at 0.5 s.
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0], (std::pair<std::string, uint64_t>{"s.png", 30}));
}

TEST(ScriptPlayer, DumpWritesTheSceneTreeAsJson) {
  apptest::ScratchDir dir;
  std::filesystem::path file = dir / "out/state.json";
  ScriptEvent dump;
  dump.action = ScriptAction::Dump;
  dump.text = file.string();
  ScriptPlayer player({dump});
  engine::World world;
  world.CreateObject("Goal").tag = "Net";
  auto& in = world.AddSystem(std::make_unique<engine::InputSystem>());
  EXPECT_TRUE(player.ApplyDue(0, world, in));
  EXPECT_TRUE(player.finished());
  nlohmann::json written = nlohmann::json::parse(apptest::ReadText(file));
  // No frame runs between the dump and this comparison, so the world has not moved on. The search
  // for Goal then rules out two trees that match but lack the object.
  EXPECT_EQ(written, world.Dump());
  EXPECT_NE(written.dump().find("\"Goal\""), std::string::npos);
}

TEST(ScriptPlayer, AddedEventsKeepTimeOrderAfterEqualTimes) {
  RunHooks hooks;
  std::vector<std::string> order;
  hooks.screenshot = [&order](engine::World&, const std::filesystem::path& p) {
    order.push_back(p.string());
  };
  InputScript parsed = ParseInputScript("0.2 screenshot b\n0.4 screenshot d\n", "t.txt");
  ScriptPlayer player(parsed.events, hooks);
  ScriptEvent c;
  c.action = ScriptAction::Screenshot;
  c.time = 0.2;
  c.text = "c";
  player.Add(c);
  // The same object is changed after being added, so the expected order holds only if the player
  // kept its own copy. At 0.2 c goes behind b, and at 0.1 a goes ahead of both.
  c.time = 0.1;
  c.text = "a";
  player.Add(c);
  engine::World world;
  auto& in = world.AddSystem(std::make_unique<engine::InputSystem>());
  EXPECT_TRUE(player.ApplyDue(1, world, in));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A launcher that takes input from frame `readyFrom` on (frames counted from 1, as above).
RunHooks ReadyFrom(int readyFrom, const int& frame) {
  // The hook refers to the caller's counter, so that variable must outlive the hook and be the one
  // the loop advances. With readyFrom 181 it first returns true at counter 180.
  RunHooks hooks;
  hooks.launcherReady = [readyFrom, &frame](engine::World&) { return frame + 1 >= readyFrom; };
  return hooks;
}

TEST(ScriptPlayer, LinesAfterAWaitCountFromTheFrameTheLauncherTakesInput) {
  // The same throw reaches the launcher at the same moment of its readiness, whenever that
  // comes: at once, after the first level's 3 s pan, or after another throw's clean-up.
  for (int readyFrom : {1, 181, 400}) {
    SCOPED_TRACE(readyFrom);
    int frame = 0;
    RunHooks hooks = ReadyFrom(readyFrom, frame);
    InputScript parsed = ParseInputScript("0 wait ready\n0 down 10 10\n0.5 up\n", "t.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.events, hooks);
    engine::World world;
    auto& in = world.AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
    std::vector<int> downs, ups;
    for (frame = 0; frame < 500; ++frame) {
      ASSERT_TRUE(player.ApplyDue(frame * kDt, world, in));
      world.Frame(kDt);
      if (in.pointerWentDown()) downs.push_back(frame + 1);
      if (in.pointerReleased()) ups.push_back(frame + 1);
    }
    EXPECT_EQ(downs, std::vector<int>{readyFrom});
    EXPECT_EQ(ups, std::vector<int>{readyFrom + 30});
    // For readyFrom 181 the section starts at 180 / 60 = 3 s, and the release 0.5 s later falls in
    // frame 211.
    EXPECT_DOUBLE_EQ(player.sectionStart(), (readyFrom - 1) * kDt);
  }
}

TEST(ScriptPlayer, AWaitStartsAtItsOwnTimeAndHoldsOnlyTheScript) {
  // The launcher is ready all along, so the second throw goes at the wait's time; a screenshot
  // timed from the run's start is not held by a wait that never ends.
  int frame = 0;
  RunHooks hooks = ReadyFrom(1, frame);
  std::vector<int> shots;
  hooks.screenshot = [&](engine::World&, const std::filesystem::path&) {
    shots.push_back(frame + 1);
  };
  InputScript parsed = ParseInputScript("0.5 wait ready\n0.25 down 10 10\n0.5 up\n", "t.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptPlayer player(parsed.events, hooks);
  ScriptEvent shot;
  shot.action = ScriptAction::Screenshot;
  shot.time = 1;
  player.Add(shot);
  engine::World world;
  auto& in = world.AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
  std::vector<int> downs;
  for (frame = 0; frame < 90; ++frame) {
    ASSERT_TRUE(player.ApplyDue(frame * kDt, world, in));
    world.Frame(kDt);
    if (in.pointerWentDown()) downs.push_back(frame + 1);
  }
  EXPECT_EQ(downs, std::vector<int>{46});  // 0.5 s + 0.25 s = frame 46
  // The added shot counts from the run's start, so 1 s gives frame 61; counted from the wait's 0.5
  // s it would fall on frame 91, beyond this loop.
  EXPECT_EQ(shots, std::vector<int>{61});
  EXPECT_TRUE(player.finished());

  frame = 0;
  hooks.launcherReady = [](engine::World&) { return false; };
  // The world is reused with 90 frames already behind it, but events follow the time passed to
  // ApplyDue, which starts from 0 again.
  ScriptPlayer held(parsed.events, hooks);
  held.Add(shot);
  shots.clear();
  for (frame = 0; frame < 90; ++frame) {
    ASSERT_TRUE(held.ApplyDue(frame * kDt, world, in));
    world.Frame(kDt);
  }
  EXPECT_EQ(shots, std::vector<int>{61});
  // The wait never ends, so the down and up behind it are still pending.
  EXPECT_FALSE(held.finished());
}

}  // namespace
}  // namespace app
