#pragma once
// A 3D box that rays can pick (menus and level pages are picked with the pointer). It sits at
// its object's world position, turned by the object's rotation about z and stretched by its
// lossy scale; `center` and `size` are in the object's local units.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class BoxCollider : public Component {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<BoxCollider>& t);

  /// Where the ray enters the box: distance along the ray (world units, at most maxDistance)
  /// and the outward normal of the face it crosses. A ray starting inside the box misses it.
  struct Entry {
    float distance = 0;
    Vec3 normal;
  };
  std::optional<Entry> Intersect(const Ray& ray, float maxDistance) const;
};

}  // namespace engine
