#pragma once
// A Box2D body tied to the object whose pose it shares. It remembers the pose it last wrote into
// the object and the body pose it last saw, so that code moving the object can be told apart from
// physics moving the body: only a real difference is passed on either way.
#include <box2d/b2_body.h>

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Object;

class BodyLink {
 public:
  BodyLink() = default;
  BodyLink(const BodyLink&) = delete;
  BodyLink& operator=(const BodyLink&) = delete;

  /// Makes the body described by `def` at the object's world pose.
  void Create(b2World& world, Object& object, b2BodyDef def);
  /// Destroys the body (and with it every fixture and joint still on it).
  void Destroy();
  /// Forgets the body without touching it (its world is already gone).
  void Forget() { body_ = nullptr; }

  b2Body* body() const { return body_; }
  explicit operator bool() const { return body_ != nullptr; }

  /// When code moved or rotated the object since the pose was last exchanged, moves the body
  /// there. Returns true when it did.
  bool PushIfMoved();
  /// When the body moved since the pose was last exchanged, writes its pose into the object
  /// (keeping the object's z). Returns true when it did.
  bool PullIfMoved();
  /// Enables or disables the body, touching Box2D only on a change.
  void SetEnabled(bool enabled);

 private:
  void RememberObjectPose();
  b2Body* body_ = nullptr;
  Object* object_ = nullptr;
  Vec2 objectPos_;
  float objectRot_ = 0;  // degrees
  b2Vec2 bodyPos_{0, 0};
  float bodyAngle_ = 0;  // radians
};

}  // namespace engine
