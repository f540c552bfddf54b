#pragma once
// Shared pieces of the rope tests: a world with physics and the rope types, anchors of each kind
// made in one line, and where a link's ends are.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeTypes.h"
#include "tests/support/WorldTest.h"

namespace kstest {

/// What holds one end of a rope.
enum class Hold { StaticBody, DynamicBody, WorldPoint, Nothing };

class RopeFixture : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) {
      engine::RegisterPhysicsTypes(types);
      engine::RegisterRopeTypes(types);
    });
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    physics_ = &engine::PhysicsSystem::Of(world());
  }

  engine::PhysicsSystem& physics() { return *physics_; }

  /// An anchor post at `at` with a small box collider; nullptr for Hold::Nothing.
  engine::Object* Anchor(std::string name, engine::Vec2 at, Hold hold) {
    if (hold == Hold::Nothing) return nullptr;
    engine::Object& o = world().CreateObject(std::move(name));
    o.transform().localPosition = engine::Vec3(at);
    if (hold != Hold::WorldPoint) {
      auto* rb = o.AddComponent<engine::Rigidbody2D>();
      rb->bodyType =
          hold == Hold::StaticBody ? engine::BodyType::Static : engine::BodyType::Dynamic;
      rb->mass = 0.5f;
    }
    o.AddComponent<engine::BoxCollider2D>()->size = {0.2f, 0.2f};
    return &o;
  }

  /// A rope object at `at` between the anchors; it builds its links at the next frame.
  engine::Rope& MakeRope(engine::Object* a, engine::Object* b, int count, float length,
                         engine::Vec2 at = {}) {
    engine::Object& o = world().CreateObject("Rope");
    o.transform().localPosition = engine::Vec3(at);
    auto* rope = o.AddComponent<engine::Rope>();
    rope->anchorA = a;
    rope->anchorB = b;
    rope->linkCount = count;
    rope->linkLength = length;
    return *rope;
  }

  /// The world point at the start (towards anchorA) or the end of link `index`.
  static engine::Vec2 LinkEnd(const engine::Rope& rope, int index, bool far) {
    const engine::Object* link = rope.Link(index);
    float half = rope.linkLength / 2;
    return link->transform().TransformPoint({far ? half : -half, 0, 0}).xy();
  }
  static engine::Vec2 Pos(const engine::Object& o) { return o.transform().position().xy(); }

 private:
  engine::PhysicsSystem* physics_ = nullptr;
};

}  // namespace kstest
