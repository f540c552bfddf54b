/*
 * Keeps at most one Box2D distance joint that matches the component's fields. Sync does the main
 * work: it finds the two bodies, compares what is wanted with built_, the record of the current
 * joint, rebuilds on a difference and then refreshes the spring's strength in place. A joint can
 * also vanish together with one of its bodies, so joint_ is cleared from outside through
 * OnJointDestroyed and ForgetBodies.
 */
#include "engine/physics/SpringJoint2D.h"

#include <box2d/b2_distance_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/B2Convert.h"

namespace engine {

namespace {
// Stiffer springs than half the step rate overshoot and blow up.
constexpr float kMaxFrequency = 0.5f / static_cast<float>(PhysicsSystem::kFixedStep);
}  // namespace

void SpringJoint2D::Reflect(TypeBuilder<SpringJoint2D>& t) {
  t.Field("connectedBody", &SpringJoint2D::connectedBody);
  t.Field("anchor", &SpringJoint2D::anchor);
  t.Field("connectedAnchor", &SpringJoint2D::connectedAnchor);
  t.Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance);
  t.Field("distance", &SpringJoint2D::distance);
  t.Field("frequency", &SpringJoint2D::frequency);
  t.Field("dampingRatio", &SpringJoint2D::dampingRatio);
}

SpringJoint2D::~SpringJoint2D() { Release(); }

// Only registers; the joint waits for Sync, since the connected body may not have woken yet.
void SpringJoint2D::Awake() {
  PhysicsSystem& physics = PhysicsSystem::Of(world());
  system_ = &physics;
  physics.Add(*this);
}

void SpringJoint2D::OnEnable() { Sync(); }

// The component stays registered, so a later Sync can build the spring again. The joint goes
// before the anchor body because Box2D destroys a body's joints along with it.
void SpringJoint2D::OnDisable() {
  if (!system_) return;
  DestroyJoint();
  anchorBody_.Destroy();
}

void SpringJoint2D::OnDestroy() { Release(); }

void SpringJoint2D::Release() {
  PhysicsSystem* physics = system_.Get();
  if (!physics) {
    ForgetBodies();
    return;
  }
  physics->Remove(*this);
  DestroyJoint();
  anchorBody_.Destroy();
  system_.Reset();
}

void SpringJoint2D::ForgetBodies() {
  joint_ = nullptr;
  anchorBody_.Forget();
}

// The comparison keeps a notice about an older joint from clearing its replacement.
void SpringJoint2D::OnJointDestroyed(b2Joint* joint) {
  if (joint == joint_) joint_ = nullptr;
}

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody = body;
  // The whole world, not just this joint: the anchors are measured on bodies that code may
  // have moved since the last step.
  if (PhysicsSystem* physics = system_.Get()) physics->Sync();
}

float SpringJoint2D::currentLength() const {
  return joint_ ? static_cast<b2DistanceJoint*>(joint_)->GetCurrentLength() : 0;
}

b2Body* SpringJoint2D::OwnBody() {
  if (Rigidbody2D* own = system_->FindRigidbody(object())) {
    // A Rigidbody2D has turned up since the anchor was made and takes over from it.
    if (anchorBody_) {
      DestroyJoint();
      anchorBody_.Destroy();
    }
    return own->body();
  }
  // A default b2BodyDef is static, so the spring pulls the other body and never the anchor.
  if (!anchorBody_)
    anchorBody_.Create(system_->box2d(), object(), b2BodyDef{});
  else
    anchorBody_.PushIfMoved();
  return anchorBody_.body();
}

// Holds whatever calls for a new joint. Frequency counts only as rigid or not: going from 2 to 3
// Hz keeps the joint, going from 2 to 0 rebuilds it, because Create sets the length limits.
SpringJoint2D::Built SpringJoint2D::Wanted(b2Body* a, b2Body* b) const {
  return {a,
          b,
          connectedBody.Get(),
          anchor,
          connectedAnchor,
          autoConfigureDistance,
          frequency <= 0,
          distance};
}

void SpringJoint2D::Sync() {
  PhysicsSystem* physics = system_.Get();
  if (!physics) return;
  if (!isActiveAndEnabled()) {
    OnDisable();
    return;
  }
  b2Body* a = OwnBody();
  Rigidbody2D* other = connectedBody.Get();
  if (other && !other->body()) return;  // it has not woken yet
  b2Body* b = other ? other->body() : physics->ground();
  Built want = Wanted(a, b);
  if (joint_ && !(want == built_)) DestroyJoint();
  // Box2D does not accept a joint from a body to itself, and between two bodies that are not
  // dynamic a spring could move nothing.
  bool anyDynamic = a->GetType() == b2_dynamicBody || b->GetType() == b2_dynamicBody;
  if (!joint_ && a != b && anyDynamic) Create(want);
  if (joint_) UpdateSpring();
}

// Anchors pass through world space because Box2D bodies carry no scale and know nothing of the
// object's transform.
void SpringJoint2D::Create(const Built& want) {
  Vec2 worldA = transform().TransformPoint(Vec3(anchor)).xy();
  Vec2 worldB = want.connected
                    ? want.connected->transform().TransformPoint(Vec3(connectedAnchor)).xy()
                    : connectedAnchor;
  if (autoConfigureDistance) distance = Distance(worldA, worldB);
  b2DistanceJointDef def;
  def.bodyA = want.bodyA;
  def.bodyB = want.bodyB;
  def.localAnchorA = want.bodyA->GetLocalPoint(ToB2(worldA));
  def.localAnchorB = want.bodyB->GetLocalPoint(ToB2(worldB));
  def.length = distance;
  // A spring stretches and squeezes freely; a rigid rod (frequency 0) holds its length.
  if (want.rigid) def.minLength = def.maxLength = distance;
  // The cast to JointOwner comes first because that base can sit at another address than the
  // component; a reader must cast back to the same type.
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<JointOwner*>(this));
  joint_ = system_->box2d().CreateJoint(&def);
  built_ = want;
  // `want` was filled before the distance was measured. If the field was 1 and 3 was measured,
  // keeping 1 here would make the next Sync see a difference and rebuild the joint.
  built_.distance = distance;
}

// Stiffness depends on the masses of both bodies, so running this at each Sync also picks up mass
// changes. For a rigid rod both values stay 0 and the length limits do the holding.
void SpringJoint2D::UpdateSpring() {
  auto* spring = static_cast<b2DistanceJoint*>(joint_);
  float stiffness = 0, damping = 0;
  if (frequency > 0)
    b2LinearStiffness(stiffness, damping, std::min(frequency, kMaxFrequency),
                      std::max(dampingRatio, 0.0f), joint_->GetBodyA(), joint_->GetBodyB());
  spring->SetStiffness(stiffness);
  spring->SetDamping(damping);
}

// Box2D sends no notice for a joint destroyed by an explicit call, so joint_ is cleared by hand.
void SpringJoint2D::DestroyJoint() {
  if (!joint_) return;
  system_->box2d().DestroyJoint(joint_);
  joint_ = nullptr;
}

}  // namespace engine
