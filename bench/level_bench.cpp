// One frame of a level, logic plus physics (no drawing). Level1 in the two states a player
// spends a level in: aiming (the finger held and moving, 60 preview dots placed each frame, the
// figure swap test) and the ball in flight (camera following, bounces, the goal), each set against
// the raw Box2D step of the same level's b2World with the same bodies in the same state, which is
// the floor a frame cannot go below. Then every level played through from its committed winning
// script, every frame timed: the median, the 99th percentile and the slowest frame of each run, so
// that a stall (a disk write, a burst of copies from a template) shows as a gap between the median
// and the slowest frame even when it happens once in a run. The complete page opens in one frame
// and starts in the next, handing its commit to the store's thread, and waits for it, if it must,
// a frame later; in play that thread has the 16 ms between the two frames, so the two frames
// after the page opens come at the game's own pace, a 60th of a second after the one before, as a
// player sees them (played back to back the wait would be timed where no player ever meets it).
// Those pauses are not timed; every other frame follows the last at once, as in a headless run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/InputScript.h"
#include "app/Registration.h"
#include "app/ScriptPlayer.h"
#include "app/Solver.h"
#include "app/SolverLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/LevelCompleteScript.h"

namespace {

constexpr double kDt = 1.0 / 60;

struct Level {
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::World> world;
  engine::InputSystem* input = nullptr;
  engine::Vec2 press;  // top-left pixels where the aim starts
};

// Loads the level with fresh saved progress. The frames after the load are the caller's.
std::unique_ptr<Level> OpenLevel(const std::string& name) {
  static bool registered = false;
  if (!registered) {
    app::RegisterAllTypes();
    registered = true;
  }
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  auto level = std::make_unique<Level>();
  auto store = std::filesystem::temp_directory_path() / "kickshot_level_bench.db";
  std::filesystem::remove(store);
  level->prefs = std::make_unique<engine::Prefs>(store);
  engine::Prefs::SetInstance(level->prefs.get());
  engine::WorldConfig config;
  config.contentRoot = KS_CONTENT_DIR;
  config.extraContentRoots = {KS_ASSETS_DIR};
  level->world = std::make_unique<engine::World>(config);
  engine::World& w = *level->world;
  level->input = &w.AddSystem(std::make_unique<engine::InputSystem>());
  w.AddSystem(std::make_unique<engine::UiSystem>());
  w.AddSystem(std::make_unique<engine::PhysicsSystem>());
  w.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
  w.AddSystem(std::make_unique<engine::TweenSystem>());
  if (!w.scenes().LoadBuildList() || !w.scenes().LoadNow(name)) return nullptr;
  engine::Log::ClearCapture();
  return level;
}

std::unique_ptr<Level> OpenLevel1() {
  auto level = OpenLevel("Level1");
  if (!level) return nullptr;
  // Past the opening pan and its input gate.
  for (int i = 0; i < 220; ++i) level->world->Frame(kDt);
  level->press = {640, 400};
  return level;
}

app::InputScript WinningScript(const std::string& level) {
  return app::LoadInputScript(std::filesystem::path(KS_CONTENT_DIR) / "solutions" /
                              (level + ".txt"));
}

// A level played from a script as the headless binary plays it: the events due at each frame's
// start go into the input, a "wait ready" holds until the launcher takes a press.
struct ScriptedRun {
  std::unique_ptr<Level> level;
  app::ScriptPlayer player;
  int64_t frame = 0;
  bool over = false;  // the script quit

  ScriptedRun(std::unique_ptr<Level> l, std::vector<app::ScriptEvent> events)
      : level(std::move(l)), player(std::move(events), Hooks()) {}

  static app::RunHooks Hooks() {
    app::RunHooks hooks;
    hooks.launcherReady = app::LauncherAcceptsInput;
    return hooks;
  }
  // Feeds the input due now; false once the script has quit.
  bool Feed() {
    if (!over)
      over = !player.ApplyDue(static_cast<double>(frame) * kDt, *level->world, *level->input);
    return !over;
  }
};

std::unique_ptr<ScriptedRun> StartScriptedRun(const std::string& name) {
  app::InputScript script = WinningScript(name);
  if (!script.ok()) return nullptr;
  auto level = OpenLevel(name);
  if (!level) return nullptr;
  return std::make_unique<ScriptedRun>(std::move(level), std::move(script.events));
}

// A ball in play that is moving: launched and not yet taken away.
bool BallFlying(const engine::World& world) {
  const engine::Object* ball = app::BallInPlay(world);
  if (!ball) return false;
  const auto* body = ball->GetComponent<engine::Rigidbody2D>();
  return body && body->velocity().Length() > 0.01f;
}

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

// Frame times in microseconds, in play order, reported as counters: the median, the 99th
// percentile, the slowest and the mean, and how far into the measured frames (seconds of game
// time) the slowest one came, which tells a stall at a throw from one at the complete page.
void ReportFrames(benchmark::State& state, std::vector<double> micros) {
  const auto slowest = std::max_element(micros.begin(), micros.end());
  state.counters["max_at_s"] =
      micros.empty() ? 0 : static_cast<double>(slowest - micros.begin()) * kDt;
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  state.counters["frames"] = static_cast<double>(micros.size());
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0 : micros.back();
  state.counters["mean_us"] = micros.empty() ? 0 : sum / static_cast<double>(micros.size());
}

// The measured work, kept out of line so that a profiler run can count it alone
// (valgrind --tool=callgrind --toggle-collect='*Measured*').
[[gnu::noinline]] void MeasuredFrame(engine::World& world) { world.Frame(kDt); }
[[gnu::noinline]] void MeasuredRawStep(engine::World& world) {
  engine::PhysicsSystem::Of(world).box2d().Step(static_cast<float>(kDt), 8, 3);
}

void BM_Level1Aiming(benchmark::State& state) {
  auto level = OpenLevel1();
  if (!level) return state.SkipWithError("Level1 did not load");
  engine::World& w = *level->world;
  level->input->PointerDown(level->press.x, level->press.y);
  w.Frame(kDt);
  int k = 0;
  for (auto _ : state) {
    // A slow circle of the finger keeps the aim changing, so every frame re-places the dots.
    float dx = 60.0f + static_cast<float>(k % 40), dy = 30.0f + static_cast<float>(k % 25);
    level->input->PointerMove(level->press.x - dx, level->press.y + dy);
    MeasuredFrame(w);
    ++k;
  }
}
BENCHMARK(BM_Level1Aiming)->Unit(benchmark::kMicrosecond);

// The floor under aiming: the same level stepped raw while the player aims (nothing flies, the
// ball of the coming throw is not in the world yet).
void BM_Level1RawStepWhileAiming(benchmark::State& state) {
  auto level = OpenLevel1();
  if (!level) return state.SkipWithError("Level1 did not load");
  level->input->PointerDown(level->press.x, level->press.y);
  level->world->Frame(kDt);
  level->input->PointerMove(level->press.x - 60, level->press.y + 30);
  level->world->Frame(kDt);
  for (auto _ : state) MeasuredRawStep(*level->world);
}
BENCHMARK(BM_Level1RawStepWhileAiming)->Unit(benchmark::kMicrosecond);

// One winning throw of Level1, thrown as a player does it (the committed script: press, drag in
// steps, release), played unmeasured up to the frame the kicked ball starts to move. Returns the
// run there, or nothing when the script did not get the ball moving.
std::unique_ptr<ScriptedRun> UpToTheFlight() {
  auto run = StartScriptedRun("Level1");
  if (!run) return nullptr;
  for (; run->frame < 60 * 20 && run->Feed(); ++run->frame) {
    if (BallFlying(*run->level->world)) return run;
    run->level->world->Frame(kDt);
  }
  return nullptr;
}

// Frames the ball of that throw is in play, from its first moving frame to its removal in the net.
int FlightFrames() {
  static const int frames = [] {
    auto run = UpToTheFlight();
    int n = 0;
    if (run)
      for (; app::BallInPlay(*run->level->world) && n < 60 * 10; ++n) run->level->world->Frame(kDt);
    return n;
  }();
  return frames;
}

// Each iteration is one whole flight, timed frame by frame; the level is loaded and the throw
// made between flights, unmeasured. `measured` runs once per frame of the flight.
template <class F>
void EachFlight(benchmark::State& state, F&& measured) {
  const int flightFrames = FlightFrames();
  if (flightFrames == 0) return state.SkipWithError("Level1's winning throw did not fly");
  std::vector<double> micros;
  for (auto _ : state) {
    auto run = UpToTheFlight();
    if (!run) return state.SkipWithError("Level1's winning throw did not fly");
    double flight = 0;
    for (int i = 0; i < flightFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      measured(*run->level->world);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      flight += s;
      micros.push_back(s * 1e6);
    }
    state.SetIterationTime(flight);
  }
  ReportFrames(state, std::move(micros));
}

// Time is per flight; the counters are per frame.
void BM_Level1BallInFlight(benchmark::State& state) { EachFlight(state, MeasuredFrame); }
BENCHMARK(BM_Level1BallInFlight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The floor under a flight: the same throw, the same bodies, stepped raw for as many frames.
void BM_Level1RawStepBallInFlight(benchmark::State& state) { EachFlight(state, MeasuredRawStep); }
BENCHMARK(BM_Level1RawStepBallInFlight)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// A whole winning run of one level from its committed script, from the load (not timed) to the
// script's quit a little after the complete page opens; every frame timed. "won" is 1 when the
// run completed the level, so a figure from a run that went astray is not mistaken for one.
void BM_WinningRun(benchmark::State& state, const std::string& name) {
  std::vector<double> micros;
  bool won = true;
  for (auto _ : state) {
    auto run = StartScriptedRun(name);
    if (!run) return state.SkipWithError("no level or no winning script");
    double total = 0;
    int pagedFrames = 0;  // frames run with the complete page open
    // The same bound the solutions test gives a replay.
    for (; run->frame < 60 * 120 && run->Feed(); ++run->frame) {
      const auto t0 = std::chrono::steady_clock::now();
      MeasuredFrame(*run->level->world);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total += s;
      micros.push_back(s * 1e6);
      if (pagedFrames < 2 && run->level->world->FindObjectOfType<game::LevelCompleteScript>()) {
        ++pagedFrames;
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
      }
    }
    won = won && app::LevelWon(*run->level->world);
    state.SetIterationTime(total);
  }
  ReportFrames(state, std::move(micros));
  state.counters["won"] = won ? 1 : 0;
}

// One benchmark per level of the build list: --benchmark_filter=WinningRun/Level12 picks one.
const bool kWinningRunsRegistered = [] {
  for (const std::string& level : app::BuildListLevels(KS_CONTENT_DIR))
    benchmark::RegisterBenchmark(("BM_WinningRun/" + level).c_str(), BM_WinningRun, level)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
