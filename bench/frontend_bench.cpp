// What a player waits for and what the game holds around the front end, drawn offscreen at
// 1280 x 800 by the software renderer:
// - the memory in use once Level1 is loaded and drawn, against the process before the game was
//   built (resident set and heap growth, as counters; it runs first, on a fresh process);
// - start-up: from nothing (a fresh store, no world) to the main menu loaded and its first frame
//   drawn, the way the app builds its world and systems (app::DefaultRunHooks);
// - the scene change from the menu to Level1: from the load request to the frame that shows the
//   level, on the first visit of a run and on a later one.
// The component types are registered once, outside every timing: the app does that before it
// builds anything, and the registry is process-wide.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "app/Registration.h"
#include "app/RunHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr double kMiB = 1024.0 * 1024.0;

void RegisterOnce() {
  static bool registered = false;
  if (registered) return;
  // Headless drivers, as a headless run of the binary sets them; an explicit setting wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  engine::Log::SetConsole(false);
  app::RegisterAllTypes();
  registered = true;
}

// The game as the app builds it: its store, and a world with input first and then the systems
// and offscreen display of this build. The world goes before the store it may still write to.
struct Game {
  std::filesystem::path store = std::filesystem::temp_directory_path() /
                                ("kickshot_frontend_bench_" + std::to_string(getpid()) + ".db");
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::World> world;

  ~Game() {
    world.reset();
    engine::Prefs::SetInstance(nullptr);
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove(store, ec);
  }
};

// A fresh game with `scene` loaded, nothing run yet; nullptr (with `error`) when it cannot start.
std::unique_ptr<Game> OpenGame(const char* scene, std::string& error) {
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  auto game = std::make_unique<Game>();
  std::filesystem::remove(game->store);
  game->prefs = std::make_unique<engine::Prefs>(game->store);
  engine::Prefs::SetInstance(game->prefs.get());
  engine::WorldConfig config;
  config.contentRoot = KS_CONTENT_DIR;
  config.extraContentRoots = {KS_ASSETS_DIR};
  game->world = std::make_unique<engine::World>(config);
  engine::World& w = *game->world;
  w.AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
  app::DisplaySettings display{true, 1280, 800};
  if (!app::DefaultRunHooks().attachDisplay(w, display, error)) return nullptr;
  if (!w.scenes().LoadBuildList() || !w.scenes().LoadNow(scene)) {
    error = std::string("scene ") + scene + " did not load";
    return nullptr;
  }
  return game;
}

// The frame just drawn showed `scene`: it is the scene in place and its cameras drew something.
bool Shows(engine::World& world, const char* scene) {
  auto* render = world.GetSystem<engine::RenderSystem>();
  return world.scenes().activeScene() == scene && render && render->lastFrame().cameras > 0 &&
         render->lastFrame().renderers > 0;
}

double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Small blocks from the heap plus the large ones malloc maps on their own (decoded pictures).
double HeapInUseBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_MemoryWithLevel1Loaded(benchmark::State& state) {
  RegisterOnce();
  for (auto _ : state) {
    double rss = ResidentBytes(), heap = HeapInUseBytes();
    std::string error;
    auto game = OpenGame("Level1", error);
    if (!game) return state.SkipWithError(error.c_str());
    // A second of play: every start hook has run, every picture of the opening is drawn once.
    for (int i = 0; i < 60; ++i) game->world->Frame(kDt);
    if (!Shows(*game->world, "Level1")) return state.SkipWithError("Level1 was not drawn");
    state.counters["rss_growth_MiB"] = (ResidentBytes() - rss) / kMiB;
    state.counters["heap_growth_MiB"] = (HeapInUseBytes() - heap) / kMiB;
  }
}
// One measurement on the fresh process: later runs reuse pages freed earlier and would hide
// what the first load costs. Its time is only that of building the game and a second of play.
BENCHMARK(BM_MemoryWithLevel1Loaded)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  RegisterOnce();
  for (auto _ : state) {
    std::string error;
    auto game = OpenGame("MenuScene", error);
    if (!game) return state.SkipWithError(error.c_str());
    game->world->Frame(kDt);
    state.PauseTiming();
    bool drawn = Shows(*game->world, "MenuScene");
    game.reset();
    state.ResumeTiming();
    if (!drawn) return state.SkipWithError("the menu was not drawn");
  }
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Unit(benchmark::kMillisecond);

// The menu, its entrance over, as a player is when they pick the level.
std::unique_ptr<Game> OpenMenu(std::string& error) {
  auto game = OpenGame("MenuScene", error);
  if (game)
    for (int i = 0; i < 30; ++i) game->world->Frame(kDt);
  return game;
}

// The timed part of a scene change: the request as a button makes it, then frames until the
// level is on the screen.
bool ChangeToLevel1(engine::World& w) {
  w.scenes().LoadScene("Level1");
  w.Frame(kDt);  // the request is carried out at the end of this frame
  w.Frame(kDt);  // the level's start hooks, and its first picture
  return Shows(w, "Level1");
}

// A player's first visit of the level in a run: none of its pictures decoded yet.
void BM_MenuToLevel1FirstVisit(benchmark::State& state) {
  RegisterOnce();
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto game = OpenMenu(error);
    if (!game) return state.SkipWithError(error.c_str());
    state.ResumeTiming();
    bool shown = ChangeToLevel1(*game->world);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
    if (!shown) return state.SkipWithError("Level1 was not drawn");
  }
}
BENCHMARK(BM_MenuToLevel1FirstVisit)->Unit(benchmark::kMillisecond);

// Coming back to the level later in the run (home, then the level again): the pictures the
// renderer keeps across scenes are already decoded.
void BM_MenuToLevel1Again(benchmark::State& state) {
  RegisterOnce();
  std::string error;
  auto game = OpenMenu(error);
  if (!game) return state.SkipWithError(error.c_str());
  engine::World& w = *game->world;
  if (!ChangeToLevel1(w)) return state.SkipWithError("Level1 was not drawn");
  for (auto _ : state) {
    state.PauseTiming();
    w.scenes().LoadNow("MenuScene");
    for (int i = 0; i < 30; ++i) w.Frame(kDt);
    state.ResumeTiming();
    if (!ChangeToLevel1(w)) return state.SkipWithError("Level1 was not drawn");
  }
}
BENCHMARK(BM_MenuToLevel1Again)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
