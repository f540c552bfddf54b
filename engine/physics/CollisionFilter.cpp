/*
 * Keeps a set of ignored collider id pairs and consults it after Box2D's own filter. Key sorts the
 * two ids, so (7, 3) and (3, 7) are the same entry.
 */
#include "engine/physics/CollisionFilter.h"

#include <box2d/b2_fixture.h>

#include "engine/physics/Collider2D.h"

namespace engine {

void CollisionFilter::SetIgnored(uint64_t a, uint64_t b, bool ignore) {
  if (ignore)
    ignored_.insert(Key(a, b));
  else
    ignored_.erase(Key(a, b));
}

bool CollisionFilter::IsIgnored(uint64_t a, uint64_t b) const {
  return ignored_.count(Key(a, b)) != 0;
}

void CollisionFilter::Forget(uint64_t id) {
  std::erase_if(ignored_, [id](const auto& p) { return p.first == id || p.second == id; });
}

bool CollisionFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (!b2ContactFilter::ShouldCollide(a, b)) return false;
  if (ignored_.empty()) return true;
  const Collider2D* ca = Collider2D::Of(a);
  const Collider2D* cb = Collider2D::Of(b);
  // A fixture without a collider has no id, so it cannot be ignored.
  return !(ca && cb && IsIgnored(ca->id(), cb->id()));
}

}  // namespace engine
