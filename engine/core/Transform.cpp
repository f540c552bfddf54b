/*
 * Composes an object's world pose from its local one by walking up the parent links, and works
 * back to local values when a world value is set. Nothing is cached, so a local change shows in
 * the next read anywhere below it. TransformPoint and InverseTransformPoint are the recursive pair
 * behind the position calls, while rotation and scale use plain loops. SetParent relinks the tree
 * and tells the world when that switches the object's active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A zero scale flattens an axis; mapping back onto it gives 0 rather than infinities.
float SafeDivide(float value, float by) { return by == 0 ? 0.0f : value / by; }

Vec3 Divide(Vec3 v, Vec3 by) {
  return {SafeDivide(v.x, by.x), SafeDivide(v.y, by.y), SafeDivide(v.z, by.z)};
}

}  // namespace

Vec3 Transform::position() const {
  return parent_ ? parent_->transform().TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  float degrees = localRotation;
  for (const Object* p = parent_; p; p = p->transform().parent_)
    degrees += p->transform().localRotation;
  return degrees;
}

void Transform::SetRotation(float worldDegrees) {
  // Under a parent turned by 90 degrees, a world angle of 30 is stored as -60; nothing is wrapped
  // to 0..360.
  localRotation = worldDegrees - (parent_ ? parent_->transform().rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Object* p = parent_; p; p = p->transform().parent_) {
    const Vec3& ps = p->transform().localScale;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Local point (1, 0) with scale 2, rotation 90 and position (10, 0) is scaled to (2, 0), turned
  // to (0, 2) and moved to (10, 2).
  Vec2 turned = Rotate({local.x * localScale.x, local.y * localScale.y}, localRotation);
  Vec3 inParent{turned.x + localPosition.x, turned.y + localPosition.y,
                local.z * localScale.z + localPosition.z};
  return parent_ ? parent_->transform().TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse: outermost parent first, then this translation, rotation and
  // scale.
  Vec3 inParent = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
  Vec3 offset = inParent - localPosition;
  Vec2 unturned = Rotate(offset.xy(), -localRotation);
  return Divide({unturned.x, unturned.y, offset.z}, localScale);
}

void Transform::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Starts at newParent itself, so an object cannot become its own parent either; a cycle would
  // make the upward walks endless.
  for (const Object* a = newParent; a; a = a->transform().parent_) {
    if (a == &owner_) {
      Log::Warning("SetParent: " + owner_.name + " cannot become a child of its own descendant " +
                   newParent->name);
      return;
    }
  }
  // Read before the links change, since all of these go through the old parent.
  const Vec3 worldPos = position(), worldScale = lossyScale();
  const float worldRot = rotation();
  const bool wasActive = owner_.activeInHierarchy();

  if (parent_) std::erase(parent_->transform_.children_, &owner_);
  parent_ = newParent;
  if (parent_) parent_->transform_.children_.push_back(&owner_);

  if (worldPositionStays) {
    localScale = parent_ ? Divide(worldScale, parent_->transform().lossyScale()) : worldScale;
    SetRotation(worldRot);
    SetPosition(worldPos);
  }
  // Moving under an inactive parent (or out from under one) switches the subtree like SetActive.
  const bool isActive = owner_.activeInHierarchy();
  if (owner_.staged_ || owner_.destroyed_ || wasActive == isActive) return;
  if (isActive) {
    owner_.world().OnActivated(owner_);
  } else {
    owner_.world().OnDeactivated(owner_);
  }
}

}  // namespace engine
