// A stress scene of about 1,000 air bubbles: 36 air-stream spawners at their steady state (28
// bubbles each, a new one every 0.25 s per stream and one going every 0.25 s), each bubble a
// kinematic trigger drifting right at 2 units a second, with a row of balls resting in the
// lowest stream so that triggers and balls meet. One frame of logic plus physics (spawning,
// destroying, the movers, the velocity sweep of every moved body, contact delivery), against the
// raw Box2D step of the same bodies in the same state (the bubbles given their drift velocity).
// The same for the gadgets playground scene, and both again after ten minutes of play.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/gadgets/AirBubbleLoader.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kStreams = 36;
constexpr int kBalls = 30;

// The bubble as the stress needs it: what moves and meets the ball, without the push itself.
constexpr const char* kBubble = R"({
  "name": "Bubble",
  "rotation": 90,
  "components": [
    {"type": "Rigidbody2D", "bodyType": "kinematic"},
    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
    {"type": "RightRun"}
  ]
})";

std::filesystem::path StressContent() {
  auto root = std::filesystem::temp_directory_path() / "kickshot_gadgets_bench";
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "templates" / "Bubble.json") << kBubble;
  return root;
}

void RegisterOnce() {
  static bool registered = false;
  if (!registered) {
    app::RegisterAllTypes();
    registered = true;
  }
}

std::unique_ptr<engine::World> Stress() {
  RegisterOnce();
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  engine::WorldConfig config;
  config.contentRoot = StressContent();
  auto world = std::make_unique<engine::World>(config);
  engine::World& w = *world;
  w.AddSystem(std::make_unique<engine::PhysicsSystem>());
  engine::Object& ground = w.CreateObject("Ground");
  ground.transform().localPosition = {7, -2.5f, 0};
  ground.AddComponent<engine::BoxCollider2D>()->size = {40, 1};
  for (int i = 0; i < kStreams; ++i) {
    engine::Object& stream = w.CreateObject("Stream");
    stream.transform().localPosition = {0, -1.7f + i * 0.8f, 0};
    stream.AddComponent<game::AirBubbleLoader>()->myPrefab = "Bubble";
  }
  for (int i = 0; i < kBalls; ++i) {
    engine::Object& ball = w.CreateObject("Ball");
    ball.transform().localPosition = {0.5f + i * 0.45f, -1.75f, 0};
    ball.AddComponent<engine::Rigidbody2D>();
    ball.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
  }
  for (int i = 0; i < 8 * 60; ++i) w.Frame(kDt);  // past the first bubbles' 7 s
  return world;
}

// The measured work, kept out of line so that a profiler run can count it alone
// (valgrind --tool=callgrind --toggle-collect='*Measured*').
[[gnu::noinline]] void MeasuredFrame(engine::World& w) { w.Frame(kDt); }
[[gnu::noinline]] void MeasuredRawStep(b2World& box2d) {
  box2d.Step(static_cast<float>(kDt), 8, 3);
}

void Count(benchmark::State& state, engine::World& w) {
  state.counters["bodies"] = engine::PhysicsSystem::Of(w).box2d().GetBodyCount();
}

void BM_AirBubbleStressFrame(benchmark::State& state) {
  auto world = Stress();
  for (auto _ : state) MeasuredFrame(*world);
  Count(state, *world);
}
BENCHMARK(BM_AirBubbleStressFrame)->Unit(benchmark::kMicrosecond);

void BM_AirBubbleStressRawStep(benchmark::State& state) {
  auto world = Stress();
  b2World& box2d = engine::PhysicsSystem::Of(*world).box2d();
  // Between frames the engine hands the bubbles back their own (zero) velocity; in the step
  // itself they move by the sweep's 2 units a second, which is what Box2D alone must do too.
  for (b2Body* b = box2d.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_kinematicBody) b->SetLinearVelocity({2, 0});
  for (auto _ : state) MeasuredRawStep(box2d);
  Count(state, *world);
}
BENCHMARK(BM_AirBubbleStressRawStep)->Unit(benchmark::kMicrosecond);

// A ten-minute run in one go: the frame cost and the number of bodies at its end, to set beside
// the first figures. A spawner that leaked copies would show here.
void BM_AirBubbleStressAfterTenMinutes(benchmark::State& state) {
  auto world = Stress();
  for (int i = 0; i < 10 * 60 * 60; ++i) world->Frame(kDt);
  for (auto _ : state) MeasuredFrame(*world);
  Count(state, *world);
}
BENCHMARK(BM_AirBubbleStressAfterTenMinutes)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The gadgets playground as the game runs it without drawing: every gadget live, 30 s in so that
// every spawner has filled its stream and the droppers have dropped at least twice.
struct Playground {
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::World> world;
};

constexpr int kPlaygroundWarmUpFrames = 30 * 60;

std::unique_ptr<Playground> OpenPlayground(int frames = kPlaygroundWarmUpFrames) {
  RegisterOnce();
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  auto p = std::make_unique<Playground>();
  auto store = std::filesystem::temp_directory_path() / "kickshot_gadgets_bench.db";
  std::filesystem::remove(store);
  p->prefs = std::make_unique<engine::Prefs>(store);
  engine::Prefs::SetInstance(p->prefs.get());
  engine::WorldConfig config;
  config.contentRoot = KS_CONTENT_DIR;
  config.extraContentRoots = {KS_ASSETS_DIR};
  p->world = std::make_unique<engine::World>(config);
  engine::World& w = *p->world;
  w.AddSystem(std::make_unique<engine::InputSystem>());
  w.AddSystem(std::make_unique<engine::UiSystem>());
  w.AddSystem(std::make_unique<engine::PhysicsSystem>());
  w.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
  w.AddSystem(std::make_unique<engine::TweenSystem>());
  if (!w.scenes().LoadBuildList() || !w.scenes().LoadNow("Gadgets")) return nullptr;
  for (int i = 0; i < frames; ++i) w.Frame(kDt);
  return p;
}

void BM_PlaygroundFrame(benchmark::State& state) {
  auto p = OpenPlayground();
  if (!p) return state.SkipWithError("Gadgets did not load");
  for (auto _ : state) MeasuredFrame(*p->world);
  Count(state, *p->world);
}
BENCHMARK(BM_PlaygroundFrame)->Unit(benchmark::kMicrosecond);

// The floor under the playground: its b2World stepped raw from the same state. The movers'
// kinematic bodies are handed the velocities they had over the last frame's step (the engine
// gives them those only during a step), so Box2D alone carries the same motion.
void BM_PlaygroundRawStep(benchmark::State& state) {
  auto p = OpenPlayground();
  if (!p) return state.SkipWithError("Gadgets did not load");
  b2World& box2d = engine::PhysicsSystem::Of(*p->world).box2d();
  struct Pose {
    b2Body* body;
    b2Vec2 at;
    float angle;
  };
  std::vector<Pose> before;
  for (b2Body* b = box2d.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_kinematicBody) before.push_back({b, b->GetPosition(), b->GetAngle()});
  p->world->Frame(kDt);
  const float dt = static_cast<float>(kDt);
  for (b2Body* b = box2d.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_kinematicBody) continue;
    for (const Pose& was : before) {
      if (was.body != b) continue;
      b->SetLinearVelocity((1 / dt) * (b->GetPosition() - was.at));
      b->SetAngularVelocity((b->GetAngle() - was.angle) / dt);
    }
  }
  for (auto _ : state) MeasuredRawStep(box2d);
  Count(state, *p->world);
}
BENCHMARK(BM_PlaygroundRawStep)->Unit(benchmark::kMicrosecond);

// Ten minutes of the playground (36,000 frames, no drawing), then the same frame measured: set
// beside BM_PlaygroundFrame (30 s in), a cost that grew with play time would show here.
void BM_PlaygroundAfterTenMinutes(benchmark::State& state) {
  auto p = OpenPlayground(10 * 60 * 60);
  if (!p) return state.SkipWithError("Gadgets did not load");
  for (auto _ : state) MeasuredFrame(*p->world);
  Count(state, *p->world);
}
BENCHMARK(BM_PlaygroundAfterTenMinutes)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
