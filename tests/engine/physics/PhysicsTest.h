#pragma once
// Shared pieces of the physics tests: a world with its physics system, ground and bodies made in
// one line, and a probe that writes down every contact and trigger entry its object hears.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/WorldTest.h"

namespace kstest {

/// One contact or trigger entry, as an object heard it.
struct Heard {
  std::string kind;  // "collision" or "trigger"
  std::string self, other;
  engine::Vec2 otherVelocity, relativeVelocity, normal;
  uint64_t step = 0;  // physics steps run when it was heard
  bool worldLocked = false;
};

class ContactProbe : public engine::Component {
 public:
  /// Every probe's entries of the current case, in the order heard.
  static std::vector<Heard>& Journal() {
    static std::vector<Heard> journal;
    return journal;
  }
  /// Runs inside the handler, after the entry is written down.
  std::function<void(ContactProbe& self, engine::Object& other)> react;

  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Note("collision", *c.other, c.otherVelocity, c.relativeVelocity, c.normal);
  }
  void OnTriggerEnter2D(const engine::Trigger2D& t) override {
    Note("trigger", *t.other, {}, {}, {});
  }

 private:
  void Note(const char* kind, engine::Object& other, engine::Vec2 v, engine::Vec2 rel,
            engine::Vec2 n) {
    auto& physics = engine::PhysicsSystem::Of(world());
    Journal().push_back({kind, object().name, other.name, v, rel, n, physics.stepCount(),
                         physics.box2d().IsLocked()});
    if (react) react(*this, other);
  }
};

class PhysicsTest : public WorldTest {
 protected:
  static constexpr float kGravity = 9.81f;
  static constexpr float kStep = static_cast<float>(engine::PhysicsSystem::kFixedStep);

  void SetUp() override {
    WorldTest::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) { engine::RegisterPhysicsTypes(types); });
    ContactProbe::Journal().clear();
    physics_ = &engine::PhysicsSystem::Of(world());
  }

  engine::PhysicsSystem& physics() { return *physics_; }

  /// A static box 40 m wide whose top surface is at `top`.
  engine::Object& Ground(float top = 0, std::string name = "Ground") {
    engine::Object& o = world().CreateObject(std::move(name));
    o.transform().localPosition = {0, top - 0.5f, 0};
    o.AddComponent<engine::BoxCollider2D>()->size = {40, 1};
    return o;
  }

  /// A dynamic ball of mass 1.
  engine::Object& Ball(engine::Vec2 at, float radius = 0.25f, std::string name = "Ball") {
    engine::Object& o = world().CreateObject(std::move(name));
    o.transform().localPosition = engine::Vec3(at);
    o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>()->radius = radius;
    return o;
  }

  static engine::Rigidbody2D& Body(engine::Object& o) {
    return *o.GetComponent<engine::Rigidbody2D>();
  }
  static engine::Vec2 Pos(const engine::Object& o) { return o.transform().position().xy(); }

  /// The entries heard by `self`, of one kind.
  static std::vector<Heard> HeardBy(const std::string& self, const std::string& kind) {
    std::vector<Heard> out;
    for (const Heard& h : ContactProbe::Journal())
      if (h.self == self && h.kind == kind) out.push_back(h);
    return out;
  }

  /// Distance fallen from rest after n steps of Box2D's integration (velocity first).
  static float FallAfter(int steps, float g) { return g * kStep * kStep * steps * (steps + 1) / 2; }

 private:
  engine::PhysicsSystem* physics_ = nullptr;
};

}  // namespace kstest
