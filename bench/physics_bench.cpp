// One frame of 2D physics through the engine (World::Frame at 1/60 s: transforms pushed to the
// bodies, the Box2D step, poses pulled back, contacts delivered) against stepping a bare b2World
// holding the same bodies. The ratio of the two is what the engine layer costs.
//
// The scene: N dynamic circles and boxes (mass 1 each) dropped in a grid onto a ground box. A
// cycle of 240 frames covers the fall, the pile-up and the settling; each benchmark runs whole
// cycles, rebuilding the scene between them outside the timing, so both sides see the same mix.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kCycle = 240;
constexpr int kCycles = 5;
constexpr float kRadius = 0.25f;    // circles
constexpr float kHalfSide = 0.25f;  // boxes
constexpr float kSpacing = 0.6f;
constexpr float kFriction = 0.4f;

struct BodyPlan {
  float x, y;
  bool round;
};

std::vector<BodyPlan> Layout(int count) {
  int columns = static_cast<int>(std::ceil(std::sqrt(count * 1.5)));
  std::vector<BodyPlan> out;
  for (int i = 0; i < count; ++i) {
    float x = (i % columns - columns / 2.0f) * kSpacing + ((i / columns) % 2) * 0.1f;
    float y = 1.0f + (i / columns) * kSpacing;
    out.push_back({x, y, i % 2 == 0});
  }
  return out;
}

float GroundHalfWidth(int count) { return std::sqrt(count * 1.5f) * kSpacing + 5; }

// --- through the engine --------------------------------------------------------------------

std::unique_ptr<engine::World> EngineScene(int count) {
  auto world = std::make_unique<engine::World>();
  engine::PhysicsSystem::Of(*world);
  engine::Object& ground = world->CreateObject("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  auto* floor = ground.AddComponent<engine::BoxCollider2D>();
  floor->size = {2 * GroundHalfWidth(count), 1};
  floor->friction = kFriction;
  for (const BodyPlan& s : Layout(count)) {
    engine::Object& o = world->CreateObject(s.round ? "Ball" : "Crate");
    o.transform().localPosition = {s.x, s.y, 0};
    o.AddComponent<engine::Rigidbody2D>();
    if (s.round) {
      o.AddComponent<engine::CircleCollider2D>()->radius = kRadius;
    } else {
      o.AddComponent<engine::BoxCollider2D>()->size = {2 * kHalfSide, 2 * kHalfSide};
    }
  }
  return world;
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  int count = static_cast<int>(state.range(0));
  auto world = EngineScene(count);
  int frame = 0;
  for (auto _ : state) {
    world->Frame(1.0 / 60);
    if (++frame == kCycle) {
      state.PauseTiming();
      world.reset();
      world = EngineScene(count);
      frame = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = count;
}

// --- bare Box2D ------------------------------------------------------------------------------

std::unique_ptr<b2World> RawScene(int count) {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  groundDef.position.Set(0, -0.5f);
  b2PolygonShape floor;
  floor.SetAsBox(GroundHalfWidth(count), 0.5f);
  b2FixtureDef floorFixture;
  floorFixture.shape = &floor;
  floorFixture.friction = kFriction;
  world->CreateBody(&groundDef)->CreateFixture(&floorFixture);

  b2CircleShape circle;
  circle.m_radius = kRadius;
  b2PolygonShape box;
  box.SetAsBox(kHalfSide, kHalfSide);
  for (const BodyPlan& s : Layout(count)) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(s.x, s.y);
    def.angularDamping = 0.05f;  // the engine's default angular drag
    b2FixtureDef fixture;
    fixture.shape = s.round ? static_cast<b2Shape*>(&circle) : &box;
    fixture.friction = kFriction;
    // Density for a mass of 1, as the engine's mass field gives each body.
    float area = s.round ? b2_pi * kRadius * kRadius : 4 * kHalfSide * kHalfSide;
    fixture.density = 1 / area;
    world->CreateBody(&def)->CreateFixture(&fixture);
  }
  return world;
}

void BM_RawStep(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  auto world = RawScene(count);
  int frame = 0;
  for (auto _ : state) {
    world->Step(1.0f / 60, engine::PhysicsSystem::kVelocityIterations,
                engine::PhysicsSystem::kPositionIterations);
    if (++frame == kCycle) {
      state.PauseTiming();
      world.reset();
      world = RawScene(count);
      frame = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = count;
}

BENCHMARK(BM_EngineFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kCycle* kCycles)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStep)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kCycle* kCycles)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
