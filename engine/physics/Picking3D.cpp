/*
 * Finds the nearest box by testing the world's BoxColliders one by one, with the best hit so far
 * as the reach for the next.
 */
#include "engine/physics/Picking3D.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance, int layerMask) {
  std::optional<RaycastHit> best;
  for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
    if (!LayerInMask(box->object().layer, layerMask)) continue;
    float reach = best ? best->distance : maxDistance;
    auto entry = box->Intersect(ray, reach);
    if (!entry || (best && entry->distance >= best->distance)) continue;
    float length = ray.direction.Length();
    // The distance is in world units and the direction may have any length: distance 6 along a
    // direction of length 2 scales it by 3.
    best = RaycastHit{box, &box->object(), entry->distance,
                      ray.origin + ray.direction * (entry->distance / length), entry->normal};
  }
  return best;
}

}  // namespace engine
