/*
 * Picks a box with a ray by the slab method. Intersect moves the ray into the box's unrotated
 * frame, clips it against one pair of faces per axis, and keeps the latest entry and the earliest
 * exit. The face entered last gives the normal, which is turned back to world space.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"

namespace engine {

namespace {

float& Axis(Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float Axis(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vec3 RotateZ(Vec3 v, float degrees) { return Vec3(Rotate(v.xy(), degrees), v.z); }

}  // namespace

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
}

std::optional<BoxCollider::Entry> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  float turn = t.rotation();
  float length = ray.direction.Length();
  // Negated so that a NaN length also counts as a miss; a zero one would break the division below.
  if (!(length > 0)) return std::nullopt;
  // Into the box's own frame, where the slabs are axis-aligned; rotation keeps lengths, so
  // distances found there are world distances.
  Vec3 mid{center.x * scale.x, center.y * scale.y, center.z * scale.z};
  Vec3 origin = RotateZ(ray.origin - t.position(), -turn) - mid;
  Vec3 dir = RotateZ(ray.direction / length, -turn);
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    float half = std::abs(Axis(size, i) * Axis(scale, i)) / 2;
    float o = Axis(origin, i), d = Axis(dir, i);
    // A parallel ray never crosses these faces: it misses outside them, and otherwise this axis
    // sets no limit.
    if (d == 0) {
      if (std::abs(o) > half) return std::nullopt;
      continue;
    }
    // With half 1, o -5 and d 1, the ray enters at 4 and leaves at 6.
    float t1 = (-half - o) / d, t2 = (half - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterAxis = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return std::nullopt;
  }
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;
  Vec3 normal;
  Axis(normal, enterAxis) = Axis(dir, enterAxis) > 0 ? -1.0f : 1.0f;
  return Entry{enter, RotateZ(normal, turn)};
}

}  // namespace engine
