// What the ads cost a level frame: Level1 with the ads SDK on its world, the ad manager holding a
// shown top banner and the SDK's main-thread queue busy, the player aiming all along (a batch of
// actions enqueued every frame, as a burst of ad events would), against the same level with no ads
// at all. Each is run without drawing (logic and physics) and with offscreen drawing, so the ads
// layer's logic and its drawing can each be set against the frame's own:
//   ads logic   = Logic/Ads - Logic/NoAds            against Logic/NoAds      (target < 5%)
//   ads drawing = (Drawn/Ads - Logic/Ads) - (Drawn/NoAds - Logic/NoAds)
//                                                     against Drawn/NoAds - Logic/NoAds  (< 10%)
// Wall time on a shared machine is noise at these sizes; the figures worth quoting are
// instructions a frame, counted on the measured work alone:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'
//     build/default/bench/bench_ads --benchmark_filter=BM_Level1Logic_NoAds
// then the instructions of MeasuredFrame (callgrind_annotate --inclusive=yes) over its calls.
// KS_ADS_BENCH_FRAMES=N runs every case for exactly N frames, so that two counts see the same
// aim path and can be set against each other to the instruction.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Registration.h"
#include "engine/adsdk/AdsSystem.h"
#include "engine/adsdk/BannerView.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/adsdk/SdkCore.h"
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

// What a frame brings the ads layer besides its banner: actions the game puts on the main-thread
// queue, and ad events the SDK raises (each, as the ad manager's handlers do, queueing the
// game's answer for the next frame).
struct AdsLoad {
  int actions = 0;
  int events = 0;
};

// The measured work, kept out of line so that a profiler run can count it alone.
[[gnu::noinline]] void MeasuredFrame(engine::World& world, const AdsLoad& load, int& work,
                                     const std::shared_ptr<engine::ads::BannerView>& view) {
  for (int i = 0; i < load.actions; ++i)
    engine::ads::MainThreadDispatcher::Enqueue([&work] { ++work; });
  for (int i = 0; i < load.events; ++i) {
    // How the SDK raises an ad event: an answer due at once, delivered at its point of the frame.
    std::weak_ptr<engine::ads::BannerView> weak = view;
    engine::ads::detail::Core::Get().Schedule(0, [weak] {
      if (auto v = weak.lock()) v->OnAdPaid.Raise({1250, "USD"});
    });
  }
  world.Frame(kDt);
}

void LevelFrames(benchmark::State& state, bool withAds, bool drawn,
                 AdsLoad load = {kQueuedPerFrame, 0}) {
  auto level = OpenLevel1(withAds, drawn);
  if (!level) return state.SkipWithError("Level1 did not come up as wanted");
  // The player aims all along (a press away from the banner): every frame places the preview
  // dots, the level's busiest steady state.
  level->input->PointerDown(640, 400);
  level->world->Frame(kDt);
  int work = 0, k = 0;
  if (!withAds) load = {};
  // A view of its own for the events, never loaded so never drawn. Its handler is shaped as the
  // ad manager's queued ones are: the manager's handle (a shared token), its action (a plain
  // function) and the event's data, carried on to the queue.
  std::shared_ptr<engine::ads::BannerView> view;
  if (load.events > 0) {
    view = engine::ads::BannerView::Create("bench-events", engine::ads::AdSize::Banner(),
                                           engine::ads::AdPosition::Bottom);
    auto self = std::make_shared<int*>(&work);
    void (*action)(int&, engine::ads::AdValue) = [](int& count, engine::ads::AdValue value) {
      count += value.value > 0 ? 1 : 0;
    };
    view->OnAdPaid += [self, action](engine::ads::AdValue value) {
      engine::ads::MainThreadDispatcher::Enqueue([self, action, value] {
        if (int* count = *self) action(*count, value);
      });
    };
  }
  for (auto _ : state) {
    const float dx = 60.0f + static_cast<float>(k % 40), dy = 30.0f + static_cast<float>(k % 25);
    level->input->PointerMove(640 - dx, 400 + dy);
    ++k;
    MeasuredFrame(*level->world, load, work, view);
  }
  benchmark::DoNotOptimize(work);
}

void BM_Level1Logic_NoAds(benchmark::State& state) { LevelFrames(state, false, false); }
void BM_Level1Logic_Ads(benchmark::State& state) { LevelFrames(state, true, false); }
// The same banner with nothing on the queue: the ads layer's own cost, apart from the actions.
void BM_Level1Logic_AdsQuietQueue(benchmark::State& state) {
  LevelFrames(state, true, false, {0, 0});
}
// One action every frame: busier than any real run.
void BM_Level1Logic_AdsOneActionAFrame(benchmark::State& state) {
  LevelFrames(state, true, false, {1, 0});
}
// An ad event every frame, its handler queueing the game's answer: far busier than a real run,
// whose ads raise a handful of events each.
void BM_Level1Logic_AdsEventAFrame(benchmark::State& state) {
  LevelFrames(state, true, false, {0, 1});
}
void BM_Level1Drawn_NoAds(benchmark::State& state) { LevelFrames(state, false, true); }
void BM_Level1Drawn_Ads(benchmark::State& state) { LevelFrames(state, true, true); }
void FixedFrames(benchmark::internal::Benchmark* b) {
  if (const char* frames = std::getenv("KS_ADS_BENCH_FRAMES"))
    if (const int n = std::atoi(frames); n > 0) b->Iterations(n);
}

BENCHMARK(BM_Level1Logic_NoAds)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_Level1Logic_Ads)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_Level1Logic_AdsQuietQueue)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_Level1Logic_AdsOneActionAFrame)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_Level1Logic_AdsEventAFrame)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_Level1Drawn_NoAds)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_Level1Drawn_Ads)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);

}  // namespace

BENCHMARK_MAIN();
