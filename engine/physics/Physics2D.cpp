/*
 * Forwards each call to the PhysicsSystem of the world concerned. PhysicsSystem::Of adds that
 * system when the world has none, so even reading gravity can create it.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace engine {

Vec2 Physics2D::gravity(World& world) { return PhysicsSystem::Of(world).gravity(); }

void Physics2D::SetGravity(World& world, Vec2 g) { PhysicsSystem::Of(world).SetGravity(g); }

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  // The world is taken from `a` alone, so both colliders must live in the same one.
  PhysicsSystem::Of(a.world()).IgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
  return PhysicsSystem::Of(a.world()).IsIgnoringCollision(a, b);
}

Collider2D* Physics2D::OverlapPoint(World& world, Vec2 point, int layerMask) {
  // Syncs bodies with their transforms before looking, so a query is not free of side effects.
  return PhysicsSystem::Of(world).OverlapPoint(point, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(World& world, Vec2 point, int layerMask) {
  return PhysicsSystem::Of(world).OverlapPointAll(point, layerMask);
}

std::optional<RaycastHit2D> Physics2D::Raycast(World& world, Vec2 origin, Vec2 direction,
                                               float distance, int layerMask) {
  return PhysicsSystem::Of(world).Raycast(origin, direction, distance, layerMask);
}

}  // namespace engine
