// One frame of Level1, logic plus physics (no drawing), in the two states a player spends the
// level in: aiming (the finger held and moving, 60 preview dots placed each frame, the figure
// swap test) and the ball in flight (camera following, bounces). Each is set against the raw
// Box2D step of the same level's b2World with the same bodies in the same state, which is the
// floor a frame cannot go below.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <memory>

#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr double kDt = 1.0 / 60;

struct Level {
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::World> world;
  engine::InputSystem* input = nullptr;
  engine::Vec2 press;  // top-left pixels where the aim starts
};

std::unique_ptr<Level> OpenLevel1() {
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
  if (!w.scenes().LoadBuildList() || !w.scenes().LoadNow("Level1")) return nullptr;
  // Past the opening pan and its input gate.
  for (int i = 0; i < 220; ++i) w.Frame(kDt);
  level->press = {640, 400};
  return level;
}

// The measured work, kept out of line so that a profiler run can count it alone
// (valgrind --tool=callgrind --toggle-collect='*Measured*').
[[gnu::noinline]] void MeasuredFrame(engine::World& world) { world.Frame(kDt); }
[[gnu::noinline]] void MeasuredRawStep(engine::World& world) {
  engine::PhysicsSystem::Of(world).box2d().Step(static_cast<float>(kDt), 8, 3);
}

// A throw: press, pull back, release, and let the kick start the flight.
void Throw(Level& level) {
  engine::World& w = *level.world;
  level.input->PointerDown(level.press.x, level.press.y);
  w.Frame(kDt);
  level.input->PointerMove(level.press.x - 80, level.press.y + 40);
  w.Frame(kDt);
  level.input->PointerUp();
  for (int i = 0; i < 15; ++i) w.Frame(kDt);
}

// Frames of each throw that are measured: 4 s of the 6 s a ball may live, so the ball is in the
// air or rolling the whole time, never cleaned up.
constexpr int kFlightFrames = 240;
// Then, unmeasured, the clean-up at 6 s and the re-arm 0.55 s later, with some margin.
constexpr int kReArmFrames = 200;
// Whole throws only: a flight's frames differ (the kick, the bounces, the roll), so a run that
// stopped part-way through one would weigh some of them more than others.
constexpr int kMeasuredFlights = 10;

// Runs `measured` once per frame of flight; between flights, throws again unmeasured.
template <class F>
void EachFlightFrame(benchmark::State& state, Level& level, F&& measured) {
  int frame = 0;
  for (auto _ : state) {
    if (frame % kFlightFrames == 0) {
      state.PauseTiming();
      if (frame > 0)
        for (int i = 0; i < kReArmFrames; ++i) level.world->Frame(kDt);
      Throw(level);
      state.ResumeTiming();
    }
    measured();
    ++frame;
  }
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

void BM_Level1BallInFlight(benchmark::State& state) {
  auto level = OpenLevel1();
  if (!level) return state.SkipWithError("Level1 did not load");
  EachFlightFrame(state, *level, [&] { MeasuredFrame(*level->world); });
}
BENCHMARK(BM_Level1BallInFlight)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFlights * kFlightFrames);

// The floor under a flight: the same throws, the same bodies, stepped raw.
void BM_Level1RawStepBallInFlight(benchmark::State& state) {
  auto level = OpenLevel1();
  if (!level) return state.SkipWithError("Level1 did not load");
  EachFlightFrame(state, *level, [&] { MeasuredRawStep(*level->world); });
}
BENCHMARK(BM_Level1RawStepBallInFlight)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFlights * kFlightFrames);

}  // namespace

BENCHMARK_MAIN();
