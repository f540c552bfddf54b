#include "engine/physics/BodyLink.h"

#include <box2d/b2_world.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/B2Convert.h"

namespace engine {

void BodyLink::Create(b2World& world, Object& object, b2BodyDef def) {
  object_ = &object;
  RememberObjectPose();
  def.position = ToB2(objectPos_);
  def.angle = objectRot_ * kDeg2Rad;
  body_ = world.CreateBody(&def);
  bodyPos_ = body_->GetPosition();
  bodyAngle_ = body_->GetAngle();
  driving_ = false;
}

void BodyLink::Destroy() {
  if (!body_) return;
  body_->GetWorld()->DestroyBody(body_);
  body_ = nullptr;
  driving_ = false;
}

void BodyLink::RememberObjectPose() {
  const Transform& t = object_->transform();
  objectPos_ = WorldXY(t);
  objectRot_ = WorldRotation(t);
}

bool BodyLink::PushMove(Vec2 pos, float rot, const DrivePlan* plan) {
  const b2BodyType type = body_->GetType();
  if (type != b2_dynamicBody && body_->IsEnabled()) {
    // Not the difference to the pose last exchanged but to where the body is: a drive that
    // was cut short, or rounding in the solver, is made up for by the next one.
    const float dx = pos.x - body_->GetPosition().x, dy = pos.y - body_->GetPosition().y;
    const float turn = rot - body_->GetAngle() * kRad2Deg;
    const float steps = plan ? static_cast<float>(plan->steps) : 1.0f;
    const float reach = kMaxSweepPerStep * steps;
    const bool sweepable =
        dx * dx + dy * dy <= reach * reach && std::abs(turn) <= kMaxTurnPerStep * steps;
    if (sweepable && plan) {
      objectPos_ = pos;
      objectRot_ = rot;
      return Drive(pos, rot, *plan);
    }
    // A query between code's move and the step sees the body where it was, so that the step
    // can still sweep it; a static body has always answered queries where code put it.
    if (sweepable && type == b2_kinematicBody) return false;
  }
  objectPos_ = pos;
  objectRot_ = rot;
  EndDrive();
  body_->SetTransform(ToB2(pos), rot * kDeg2Rad);
  body_->SetAwake(true);  // a body put somewhere new must not hang there asleep
  bodyPos_ = body_->GetPosition();
  bodyAngle_ = body_->GetAngle();
  return true;
}

bool BodyLink::Drive(Vec2 pos, float rot, const DrivePlan& plan) {
  // A static body that code moves is a platform in all but name; Box2D moves only kinematic
  // bodies by velocity. Contacts are the same for both (neither meets the other kind).
  if (body_->GetType() == b2_staticBody) body_->SetType(b2_kinematicBody);
  b2Vec2 own = body_->GetLinearVelocity();
  float ownSpin = body_->GetAngularVelocity();
  if (driving_ && own == driveVelocity_ && ownSpin == driveSpin_) {
    // Moved again before the last drive ended (a contact handler between two steps).
    own = ownVelocity_;
    ownSpin = ownSpin_;
  }
  const float inv = 1.0f / plan.seconds;
  const b2Vec2 gap = ToB2(pos) - body_->GetPosition();
  const float turn = (rot - body_->GetAngle() * kRad2Deg) * kDeg2Rad;
  ownVelocity_ = own;
  ownSpin_ = ownSpin;
  driveVelocity_ = own + inv * gap;
  driveSpin_ = ownSpin + turn * inv;
  body_->SetLinearVelocity(driveVelocity_);
  body_->SetAngularVelocity(driveSpin_);
  body_->SetAwake(true);
  driving_ = true;
  driveEnd_ = plan.endStep;
  return true;
}

void BodyLink::EndDrive() {
  if (!driving_) return;
  driving_ = false;
  if (!body_) return;
  // Box2D leaves a kinematic body's velocity as it was given; a different one is code's own.
  if (body_->GetLinearVelocity() == driveVelocity_ && body_->GetAngularVelocity() == driveSpin_) {
    body_->SetLinearVelocity(ownVelocity_);
    body_->SetAngularVelocity(ownSpin_);
  }
}

bool BodyLink::PullIfMoved() {
  if (!body_) return false;
  const b2Vec2& pos = body_->GetPosition();
  float angle = body_->GetAngle();
  if (pos == bodyPos_ && angle == bodyAngle_) return false;
  bodyPos_ = pos;
  bodyAngle_ = angle;
  Transform& t = object_->transform();
  if (!t.parent()) {
    // A root's local pose is its world pose: what is written is what a read gives back.
    t.localPosition.x = pos.x;
    t.localPosition.y = pos.y;
    t.localRotation = angle * kRad2Deg;
    objectPos_ = {pos.x, pos.y};
    objectRot_ = t.localRotation;
    return true;
  }
  t.SetPosition(Vec3(pos.x, pos.y, t.position().z));
  t.SetRotation(angle * kRad2Deg);
  // Read back rather than keep what was written: through a parent chain the two can differ in
  // the last bit, and that must not look like a move by code.
  RememberObjectPose();
  return true;
}

void BodyLink::SetEnabled(bool enabled) {
  if (body_ && body_->IsEnabled() != enabled) body_->SetEnabled(enabled);
}

}  // namespace engine
