#pragma once
// Position, rotation about z and scale of an object, local to its parent; world values are
// composed through the parent chain on demand.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition{0, 0, 0};
  float localRotation = 0;  // degrees about z, counter-clockwise
  Vec3 localScale{1, 1, 1};

  /// World position (the parent chain applied: scale, then rotation, then translation).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  /// World rotation about z in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// World scale, the product of the chain's scales (no shear).
  Vec3 lossyScale() const;

  /// Maps a point from this transform's local space to world space, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  /// Moves the object under a new parent (nullptr: a root). With worldPositionStays the world
  /// pose is kept and the local one recomputed.
  void SetParent(Object* newParent, bool worldPositionStays = true);
  Object& object() const { return owner_; }

 private:
  friend class World;
  Object& owner_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
};

}  // namespace engine
