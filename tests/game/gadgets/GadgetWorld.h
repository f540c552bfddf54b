#pragma once
// A bare physics world for the gadgets' tests: the gadget, render and physics types registered,
// and the few bodies the tests throw at gadgets (a ball, any tagged faller, a floor).
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "game/gadgets/GadgetTypes.h"
#include "tests/support/WorldTest.h"

namespace gadgettest {

inline void RegisterGadgetWorldTypes() {
  kstest::RegisterOnce([](engine::TypeRegistry& types) {
    engine::RegisterPhysicsTypes(types);
    engine::RegisterRenderTypes(types);
    game::RegisterGadgetTypes(types);
  });
}

/// A sprite that only carries its name (nothing is drawn in these worlds).
inline engine::SpritePtr Picture(std::string name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = std::move(name);
  return sprite;
}

/// A round dynamic body of radius 0.2 and mass 1 at `at`, tagged `tag`.
inline engine::Object& Faller(engine::World& world, const std::string& tag, engine::Vec2 at,
                              engine::Vec2 velocity = {}, float gravityScale = 1,
                              const std::string& name = "Faller") {
  engine::Object& o = world.CreateObject(name);
  o.tag = tag;
  o.transform().SetPosition({at.x, at.y, 0});
  auto* body = o.AddComponent<engine::Rigidbody2D>();
  body->gravityScale = gravityScale;
  body->bullet = true;
  o.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
  body->SetVelocity(velocity);
  return o;
}

/// A static box of `size` centred at `at`.
inline engine::Object& Block(engine::World& world, const std::string& name, engine::Vec2 at,
                             engine::Vec2 size, float bounciness = 0) {
  engine::Object& o = world.CreateObject(name);
  o.transform().SetPosition({at.x, at.y, 0});
  auto* box = o.AddComponent<engine::BoxCollider2D>();
  box->size = size;
  box->bounciness = bounciness;
  return o;
}

class GadgetWorldTest : public kstest::WorldTest {
 protected:
  void SetUp() override {
    RegisterGadgetWorldTypes();
    kstest::WorldTest::SetUp();
  }
  /// Runs frames until `done` holds, at most `limit`; false when it never did.
  template <class Done>
  bool FramesUntil(Done done, int limit = 240) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

}  // namespace gadgettest
