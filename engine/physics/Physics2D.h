#pragma once
// The 2D physics queries and settings game code reaches for, by world: a thin front of the
// world's PhysicsSystem.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

class World;
class Collider2D;

class Physics2D {
 public:
  /// World gravity in m/s^2.
  static Vec2 gravity(World& world);
  static void SetGravity(World& world, Vec2 gravity);

  /// Stops (ignore false: restores) every contact between the two colliders, triggers included.
  static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

  /// The collider at a world point (metres) on the mask's layers; nullptr when none.
  static Collider2D* OverlapPoint(World& world, Vec2 point, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point,
                                                  int layerMask = kAllLayers);
  /// The nearest collider along the ray (distance in metres, infinity allowed). A zero
  /// direction, or an origin inside a collider, finds the collider at the origin.
  static std::optional<RaycastHit2D> Raycast(World& world, Vec2 origin, Vec2 direction,
                                             float distance, int layerMask = kAllLayers);
};

}  // namespace engine
