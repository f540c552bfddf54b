#pragma once
// Picking with 3D rays: the nearest BoxCollider that a ray from the camera crosses.
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class World;
class Object;
class BoxCollider;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Object* object = nullptr;
  float distance = 0;  // world units from the ray's origin
  Vec3 point;
  Vec3 normal;  // outward, of the face the ray entered through
};

/// The nearest hit, within maxDistance world units, among the active, enabled BoxColliders on
/// the mask's layers; nothing when the ray crosses none. Boxes that contain the origin are
/// skipped. On equal distances the collider made first wins.
std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance,
                                  int layerMask = kDefaultRaycastLayers);

}  // namespace engine
