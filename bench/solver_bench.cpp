// What the solver's speed rests on, and what it comes to:
//  - frames of a level played with nothing drawn (the solver's frames) against the same frames
//    drawn offscreen at 1280 x 800 (a headless run of the game), on one core: throws of Level1
//    made as soon as the launcher takes input, each flown to its clean-up, one frame per
//    iteration. On the shared 15-core machine (load average about 35): 165 thousand frames a
//    second with drawing off, 252 with drawing on.
//  - the wall time of solving every level of the build list in one pool of all cores but one,
//    which is what `kickshot solve --all` prints. With the 60 levels of the build list (Level21
//    to 60 still stand-ins, copies of Level1) on the same machine, load average 35 to 50: 112 s,
//    516 s of processor time (the 18 real levels about 205 s of it in a run like it).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "app/Solver.h"
#include "app/SolverLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr double kDt = 1.0 / 60;

struct Level {
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::World> world;
  engine::InputSystem* input = nullptr;
};

std::unique_ptr<Level> OpenLevel1(bool draw) {
  static bool registered = false;
  if (!registered) {
    app::RegisterAllTypes();
    registered = true;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  auto level = std::make_unique<Level>();
  level->prefs = std::make_unique<engine::Prefs>("/dev/null/kickshot-bench/progress.db");
  engine::Prefs::SetInstance(level->prefs.get());
  engine::WorldConfig config;
  config.contentRoot = KS_CONTENT_DIR;
  config.extraContentRoots = {KS_ASSETS_DIR};
  level->world = std::make_unique<engine::World>(config);
  engine::World& w = *level->world;
  level->input = &w.AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
  w.AddSystem(std::make_unique<engine::UiSystem>());
  w.AddSystem(std::make_unique<engine::PhysicsSystem>());
  w.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
  w.AddSystem(std::make_unique<engine::TweenSystem>());
  engine::Screen::SetSize(1280, 800);
  if (draw) {
    engine::RenderConfig render;
    render.offscreen = true;
    std::string error;
    auto system = engine::RenderSystem::Create(render, &error);
    if (!system) return nullptr;
    w.AddSystem(std::move(system));
  }
  if (!w.scenes().LoadBuildList() || !w.scenes().LoadNow("Level1")) return nullptr;
  return level;
}

// One frame of an endless series of throws, each made as soon as the launcher takes input:
// press, nudge, pull, release, then the flight, the clean-up and the re-arm, as a candidate of
// the solver plays them.
// The level is opened afresh once its throws are spent (or no ball has flown for a long while).
struct Thrower {
  int since = -1;  // frames since the press; -1: waiting for the launcher
  int idle = 0, throws = 0;
  bool spent = false;
  void Frame(Level& level) {
    if (since < 0 && app::LauncherAcceptsInput(*level.world)) since = 0;
    if (since == 0) level.input->PointerDown(500, 400);
    if (since == 3) level.input->PointerMove(494, 400);
    // Forward pulls that miss the goal, so that every throw flies to its clean-up.
    if (since == 12) level.input->PointerMove(454, 420 + throws % 8);
    if (since == 21) {
      level.input->PointerUp();
      ++throws;
    }
    level.world->Frame(kDt);
    idle = app::BallInPlay(*level.world) ? 0 : idle + 1;
    spent =
        app::ThrowsLeft(*level.world).value_or(0) <= 0 || app::LevelWon(*level.world) || idle > 900;
    if (since >= 0) since = since >= 30 ? -1 : since + 1;
  }
};

void Frames(benchmark::State& state, bool draw) {
  auto level = OpenLevel1(draw);
  if (!level) return state.SkipWithError("Level1 did not load");
  Thrower thrower;
  for (auto _ : state) {
    if (thrower.spent) {
      state.PauseTiming();
      level.reset();
      level = OpenLevel1(draw);
      thrower = Thrower{0, 0, thrower.throws};
      thrower.since = -1;
      state.ResumeTiming();
      if (!level) return state.SkipWithError("Level1 did not load again");
    }
    thrower.Frame(*level);
  }
  state.counters["throws"] = static_cast<double>(thrower.throws);
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Level1FramesDrawingOff(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_Level1FramesDrawingOff)->Unit(benchmark::kMicrosecond);

void BM_Level1FramesDrawingOn(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_Level1FramesDrawingOn)->Unit(benchmark::kMicrosecond);

// Every level of the build list solved, as `kickshot solve --all` does it: one pool of workers
// (all cores but one) for the whole list, several levels searched at once.
void BM_SolveAll(benchmark::State& state) {
  app::SolverOptions options;
  options.contentDir = KS_CONTENT_DIR;
  options.extraContentRoots = {KS_ASSETS_DIR};
  const std::vector<std::string> levels = app::BuildListLevels(options.contentDir);
  int64_t frames = 0, won = 0;
  double cpu = 0;
  for (auto _ : state)
    for (const app::LevelSolution& s : app::SolveLevels(levels, options)) {
      frames += s.frames;
      cpu += s.cpuSeconds;
      won += s.won ? 1 : 0;
    }
  const double runs = static_cast<double>(state.iterations());
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["won"] = static_cast<double>(won) / runs;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveAll)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
