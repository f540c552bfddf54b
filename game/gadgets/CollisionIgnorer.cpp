/*
 * Pairs this object's own collider with each listed one, once, at Start. Unset entries are
 * skipped, and a collider added to the list later is not covered.
 */
#include "game/gadgets/CollisionIgnorer.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

namespace game {

void CollisionIgnorer::Reflect(engine::TypeBuilder<CollisionIgnorer>& t) {
  t.Field("otherCollider", &CollisionIgnorer::otherCollider);
}

void CollisionIgnorer::Start() {
  auto* own = object().GetComponent<engine::Collider2D>();
  if (!own) return;
  for (const engine::Handle<engine::Collider2D>& other : otherCollider)
    if (other) engine::Physics2D::IgnoreCollision(*own, *other.Get());
}

}  // namespace game
