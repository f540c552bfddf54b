#pragma once
// A Box2D body tied to the object whose pose it shares. It remembers the pose it last wrote into
// the object and the body pose it last saw, so that code moving the object can be told apart from
// physics moving the body: only a real difference is passed on either way.
//
// How code's moves reach the body: a dynamic body is put where the object now is. A kinematic
// body (and a static one that code keeps moving, which becomes kinematic for it) is instead given
// the velocity that takes it there over the coming steps, so that it sweeps through the space
// between like a moving platform: it pushes and carries what it meets instead of jumping past or
// into it. Only a jump too long for one step (a placement, not a motion) is still a teleport.
#include <box2d/b2_body.h>

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// A root object's world pose is its local one; most bodies are roots, and a sync reads and writes
// every body's pose each step, so the chain walk of Transform is skipped for them. Through a
// parent the answers are Transform's own.
inline Vec2 WorldXY(const Transform& t) {
  return t.parent() ? t.position().xy() : t.localPosition.xy();
}
inline float WorldRotation(const Transform& t) {
  return t.parent() ? t.rotation() : t.localRotation;
}

/// The steps that a code move of a kinematic body is spread over: the rest of this frame's.
struct DrivePlan {
  int steps = 1;
  float seconds = 0;     // scaled seconds those steps cover
  uint64_t step = 0;     // the step about to run (steps run before it)
  uint64_t endStep = 0;  // the step count once the frame's steps have run
};

class BodyLink {
 public:
  /// The longest move, per step, that a kinematic body sweeps rather than jumps: half of what
  /// Box2D lets a body travel or turn in one step, so a carried velocity never gets clipped.
  static constexpr float kMaxSweepPerStep = 1.0f;  // metres
  static constexpr float kMaxTurnPerStep = 45.0f;  // degrees

  BodyLink() = default;
  BodyLink(const BodyLink&) = delete;
  BodyLink& operator=(const BodyLink&) = delete;

  /// Makes the body described by `def` at the object's world pose.
  void Create(b2World& world, Object& object, b2BodyDef def);
  /// Destroys the body (and with it every fixture and joint still on it).
  void Destroy();
  /// Forgets the body without touching it (its world is already gone).
  void Forget() {
    body_ = nullptr;
    driving_ = false;
  }

  b2Body* body() const { return body_; }
  explicit operator bool() const { return body_ != nullptr; }

  /// When code moved or rotated the object since the pose was last exchanged, passes the move on
  /// to the body. With a plan (a step is about to run), a kinematic or static body is driven
  /// there by velocity over the plan's steps; without one (a query, an activation) a kinematic
  /// body's short move is left for the next step to sweep, and every other move is a teleport.
  /// Returns true when the body was moved or set moving.
  bool PushIfMoved(const DrivePlan* plan = nullptr) {
    if (!body_) return false;
    if (plan) SettleDrive(plan->step);
    const Transform& t = object_->transform();
    const Vec2 pos = WorldXY(t);
    const float rot = WorldRotation(t);
    if (pos == objectPos_ && rot == objectRot_) return false;
    return PushMove(pos, rot, plan);
  }
  /// When the body moved since the pose was last exchanged, writes its pose into the object
  /// (keeping the object's z). Returns true when it did.
  bool PullIfMoved();
  /// Enables or disables the body, touching Box2D only on a change.
  void SetEnabled(bool enabled);

  /// Once the steps a drive was planned for have run (`step` is the step count now), gives the
  /// body back the velocity code had set on it before, unless code has set another since.
  void SettleDrive(uint64_t step) {
    if (driving_ && step >= driveEnd_) EndDrive();
  }
  /// True while the body moves by a drive's velocity.
  bool driving() const { return driving_; }

 private:
  void RememberObjectPose();
  bool PushMove(Vec2 pos, float rot, const DrivePlan* plan);
  bool Drive(Vec2 pos, float rot, const DrivePlan& plan);
  void EndDrive();
  b2Body* body_ = nullptr;
  Object* object_ = nullptr;
  Vec2 objectPos_;
  float objectRot_ = 0;  // degrees
  b2Vec2 bodyPos_{0, 0};
  float bodyAngle_ = 0;  // radians
  // A running drive: the velocity it set, the one code had set before, and when it ends.
  bool driving_ = false;
  uint64_t driveEnd_ = 0;
  b2Vec2 driveVelocity_{0, 0}, ownVelocity_{0, 0};
  float driveSpin_ = 0, ownSpin_ = 0;  // radians per second
};

}  // namespace engine
