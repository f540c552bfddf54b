#include "engine/physics/BodyLink.h"

#include <box2d/b2_world.h>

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
}

void BodyLink::Destroy() {
  if (!body_) return;
  body_->GetWorld()->DestroyBody(body_);
  body_ = nullptr;
}

void BodyLink::RememberObjectPose() {
  const Transform& t = object_->transform();
  objectPos_ = t.position().xy();
  objectRot_ = t.rotation();
}

bool BodyLink::PushIfMoved() {
  if (!body_) return false;
  const Transform& t = object_->transform();
  Vec2 pos = t.position().xy();
  float rot = t.rotation();
  if (pos == objectPos_ && rot == objectRot_) return false;
  objectPos_ = pos;
  objectRot_ = rot;
  body_->SetTransform(ToB2(pos), rot * kDeg2Rad);
  body_->SetAwake(true);  // a body put somewhere new must not hang there asleep
  bodyPos_ = body_->GetPosition();
  bodyAngle_ = body_->GetAngle();
  return true;
}

bool BodyLink::PullIfMoved() {
  if (!body_) return false;
  const b2Vec2& pos = body_->GetPosition();
  float angle = body_->GetAngle();
  if (pos == bodyPos_ && angle == bodyAngle_) return false;
  bodyPos_ = pos;
  bodyAngle_ = angle;
  Transform& t = object_->transform();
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
