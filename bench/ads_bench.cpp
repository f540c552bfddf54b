// What the ads cost a level frame: Level1 with the ads SDK on its world, the ad manager holding a
// shown top banner and the SDK's main-thread queue busy, the player aiming all along (a batch of
// actions enqueued every frame, as a burst of ad events would), against the same level with no ads
// at all. Each is run without drawing (logic and physics) and with offscreen drawing, so the ads
// layer's logic and its drawing can each be set against the frame's own:
//   ads logic   = Logic/Ads - Logic/NoAds            against Logic/NoAds      (target < 5%)
//   ads drawing = (Drawn/Ads - Logic/Ads) - (Drawn/NoAds - Logic/NoAds)
//                                                     against Drawn/NoAds - Logic/NoAds  (< 10%)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Registration.h"
#include "engine/adsdk/AdsSystem.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr double kDt = 1.0 / 60;
// Actions put on the SDK's queue each frame: far more than a real run ever has at once.
constexpr int kQueuedPerFrame = 16;

struct Level {
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::World> world;
  engine::InputSystem* input = nullptr;
  engine::ads::AdsSystem* ads = nullptr;
};

std::unique_ptr<Level> OpenLevel1(bool withAds, bool drawn) {
  static bool registered = false;
  if (!registered) {
    app::RegisterAllTypes();
    registered = true;
  }
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  auto level = std::make_unique<Level>();
  auto store = std::filesystem::temp_directory_path() / "kickshot_ads_bench.db";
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
  if (withAds) {
    engine::ads::AdsSetup setup;
    setup.frameSeconds = kDt;
    level->ads = &w.AddSystem(std::make_unique<engine::ads::AdsSystem>(setup));
    level->ads->Configure({{"banner", {{"result", "fill"}}}});
  }
  w.AddSystem(std::make_unique<engine::PhysicsSystem>());
  w.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
  w.AddSystem(std::make_unique<engine::TweenSystem>());
  if (drawn) {
    engine::RenderConfig render;
    render.offscreen = true;
    auto system = engine::RenderSystem::Create(render);
    if (!system) return nullptr;
    w.AddSystem(std::move(system));
  }
  if (!w.scenes().LoadBuildList() || !w.scenes().LoadNow("Level1")) return nullptr;
  // The ads object a run brings from its intro; the level asks it for the top banner 0.5 s in.
  if (withAds && !w.Instantiate("Ads")) return nullptr;
  // Past the opening pan, with the banner loaded and shown.
  for (int i = 0; i < 220; ++i) w.Frame(kDt);
  if (withAds && level->ads->BannersShowing() != 1) return nullptr;
  return level;
}

void LevelFrames(benchmark::State& state, bool withAds, bool drawn,
                 int queuedPerFrame = kQueuedPerFrame) {
  auto level = OpenLevel1(withAds, drawn);
  if (!level) return state.SkipWithError("Level1 did not come up as wanted");
  // The player aims all along (a press away from the banner): every frame places the preview
  // dots, the level's busiest steady state.
  level->input->PointerDown(640, 400);
  level->world->Frame(kDt);
  int work = 0, k = 0;
  for (auto _ : state) {
    const float dx = 60.0f + static_cast<float>(k % 40), dy = 30.0f + static_cast<float>(k % 25);
    level->input->PointerMove(640 - dx, 400 + dy);
    ++k;
    if (withAds)
      for (int i = 0; i < queuedPerFrame; ++i)
        engine::ads::MainThreadDispatcher::Enqueue([&work] { ++work; });
    level->world->Frame(kDt);
  }
  benchmark::DoNotOptimize(work);
}

void BM_Level1Logic_NoAds(benchmark::State& state) { LevelFrames(state, false, false); }
void BM_Level1Logic_Ads(benchmark::State& state) { LevelFrames(state, true, false); }
// The same banner with nothing on the queue: the ads layer's own cost, apart from the actions.
void BM_Level1Logic_AdsQuietQueue(benchmark::State& state) { LevelFrames(state, true, false, 0); }
// One action every frame: an ad event on every frame of the run, busier than any real one.
void BM_Level1Logic_AdsOneActionAFrame(benchmark::State& state) {
  LevelFrames(state, true, false, 1);
}
void BM_Level1Drawn_NoAds(benchmark::State& state) { LevelFrames(state, false, true); }
void BM_Level1Drawn_Ads(benchmark::State& state) { LevelFrames(state, true, true); }
BENCHMARK(BM_Level1Logic_NoAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1Logic_Ads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1Logic_AdsQuietQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1Logic_AdsOneActionAFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1Drawn_NoAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1Drawn_Ads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
