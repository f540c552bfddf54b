// What the solver's speed rests on, and what it comes to:
//  - frames of a level played with nothing drawn (the solver's frames) against the same frames
//    drawn offscreen at 1280 x 800 (a headless run of the game), on one core: throws of Level1
//    from the launcher's press to the ball's rest, one frame per iteration;
//  - the wall time of solving every level of the build list on all cores but one, which is
//    what `kickshot solve --all` prints. With the 20 Park levels of the build list, on the shared
//    15-core machine (load average about 22): 48 s, 7.8 million frames (82 s and 16.5 million
//    frames when every cell of the first grid was tried).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "app/Solver.h"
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
// A throw's frames: the gesture and a flight that ends before the 6 s clean-up.
constexpr int kThrowFrames = 300;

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
  // Past the opening pan and its input gate.
  for (int i = 0; i < 200; ++i) w.Frame(kDt);
  return level;
}

// One frame of an endless series of throws: press, nudge, pull, release, flight.
void ThrowFrame(Level& level, int frame) {
  const int k = frame % (kThrowFrames + 400);
  if (k == 0) level.input->PointerDown(500, 400);
  if (k == 3) level.input->PointerMove(494, 400);
  if (k == 12) level.input->PointerMove(482, 396 + (frame / 700) % 8);
  if (k == 21) level.input->PointerUp();
  level.world->Frame(kDt);
}

void Frames(benchmark::State& state, bool draw) {
  auto level = OpenLevel1(draw);
  if (!level) return state.SkipWithError("Level1 did not load");
  int frame = 0;
  for (auto _ : state) ThrowFrame(*level, frame++);
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Level1FramesDrawingOff(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_Level1FramesDrawingOff)->Unit(benchmark::kMicrosecond);

void BM_Level1FramesDrawingOn(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_Level1FramesDrawingOn)->Unit(benchmark::kMicrosecond);

// Every level of the build list solved, as `kickshot solve --all` does it.
void BM_SolveAll(benchmark::State& state) {
  app::SolverOptions options;
  options.contentDir = KS_CONTENT_DIR;
  options.extraContentRoots = {KS_ASSETS_DIR};
  const std::vector<std::string> levels = app::BuildListLevels(options.contentDir);
  int64_t frames = 0, won = 0;
  for (auto _ : state)
    for (const std::string& level : levels) {
      const app::LevelSolution s = app::SolveLevel(level, options);
      frames += s.frames;
      won += s.won ? 1 : 0;
    }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveAll)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
