/*
 * Keeps one Box2D body in line with the component's public fields. Awake builds the body from
 * them. From then on Sync and the setters compare the fields with applied_, the copy of what the
 * body last received, and ApplySettings sends only the differences. Mass goes its own way through
 * ApplyMass, because Box2D works it out from the fixtures and overwrites it whenever the type or
 * the rotation lock changes. OnDestroy and the destructor both end in Release, which therefore has
 * to bear being called twice.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

b2BodyType ToBox2DType(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

const char* BodyTypeName(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return "kinematic";
    case BodyType::Static:
      return "static";
    default:
      return "dynamic";
  }
}

}  // namespace

// Case does not matter: "Kinematic" is lowered and then compared with the names from BodyTypeName,
// which Write uses too, so written values read back. On failure `out` keeps its old value.
bool FieldTraits<BodyType>::Read(const nlohmann::json& j, BodyType& out, FieldReader& r) {
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static}) {
      if (text == BodyTypeName(t)) {
        out = t;
        return true;
      }
    }
  }
  return r.Fail("expected \"dynamic\", \"kinematic\" or \"static\"");
}

nlohmann::json FieldTraits<BodyType>::Write(BodyType t) { return BodyTypeName(t); }

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType);
  t.Field("mass", &Rigidbody2D::mass);
  t.Field("gravityScale", &Rigidbody2D::gravityScale);
  t.Field("linearDrag", &Rigidbody2D::linearDrag);
  t.Field("angularDrag", &Rigidbody2D::angularDrag);
  t.Field("isKinematic", &Rigidbody2D::isKinematic);
  t.Field("bullet", &Rigidbody2D::bullet);
  t.Field("fixedRotation", &Rigidbody2D::fixedRotation);
}

Rigidbody2D::~Rigidbody2D() { Release(); }

PhysicsSystem* Rigidbody2D::system() const { return system_.Get(); }

bool Rigidbody2D::ShouldSimulate() const { return isActiveAndEnabled(); }

// The values follow the member order of Settings, so a new member needs its place in both.
Rigidbody2D::Settings Rigidbody2D::Wanted() const {
  // Box2D aborts on negative damping; data that asks for it gets none.
  return {
      bodyType, mass,         gravityScale, std::max(linearDrag, 0.0f), std::max(angularDrag, 0.0f),
      bullet,   fixedRotation};
}

// The clamps must match those in Wanted: with linearDrag at -1, applied_ holds 0, and comparing
// the raw -1 would report a change at every step.
bool Rigidbody2D::SettingsApplied() const {
  // The same comparison ApplySettings makes, without building the wanted settings.
  return isKinematic == appliedKinematicFlag_ && bodyType == applied_.type &&
         mass == applied_.mass && gravityScale == applied_.gravityScale &&
         std::max(linearDrag, 0.0f) == applied_.linearDrag &&
         std::max(angularDrag, 0.0f) == applied_.angularDrag && bullet == applied_.bullet &&
         fixedRotation == applied_.fixedRotation;
}

// A flag that differs from appliedKinematicFlag_ overrides bodyType, even when both were edited;
// otherwise bodyType decides and the flag follows. Clearing the flag gives Dynamic, whatever the
// type was before it was set.
void Rigidbody2D::ReconcileKinematicFlag() {
  // Two fields say the same thing; whichever changed last wins.
  if (isKinematic != appliedKinematicFlag_)
    bodyType = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  isKinematic = bodyType == BodyType::Kinematic;
  appliedKinematicFlag_ = isKinematic;
}

void Rigidbody2D::Awake() {
  PhysicsSystem& physics = PhysicsSystem::Of(world());
  system_ = &physics;
  // There is no earlier flag to compare with yet, so either field saying kinematic is enough.
  if (isKinematic) bodyType = BodyType::Kinematic;
  isKinematic = bodyType == BodyType::Kinematic;
  appliedKinematicFlag_ = isKinematic;
  // Recorded as applied because the definition below carries these values into the body; the next
  // Sync then finds nothing to send.
  applied_ = Wanted();
  b2BodyDef def;
  def.type = ToBox2DType(applied_.type);
  def.gravityScale = applied_.gravityScale;
  def.linearDamping = applied_.linearDrag;
  def.angularDamping = applied_.angularDrag;
  def.bullet = applied_.bullet;
  def.fixedRotation = applied_.fixedRotation;
  def.enabled = ShouldSimulate();
  // Box2D only stores this address, so the body must not outlive the component; Release sees to
  // that.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  link_.Create(physics.box2d(), object(), def);
  physics.Add(*this);
  // A body definition has no mass, so it can only be set once the body exists.
  ApplyMass();
}

// A full Sync rather than a bare SetEnabled: fields edited while the component was off reach the
// body too.
void Rigidbody2D::OnEnable() { Sync(); }

void Rigidbody2D::OnDisable() { link_.SetEnabled(false); }

void Rigidbody2D::OnDestroy() { Release(); }

// Without a system (before Awake or after an earlier Release) the link is only forgotten, with no
// call into Box2D. The Reset at the end sends a second call down that path.
void Rigidbody2D::Release() {
  PhysicsSystem* physics = system();
  if (!physics) {
    link_.Forget();
    return;
  }
  physics->Remove(*this);
  link_.Destroy();
  system_.Reset();
}

void Rigidbody2D::Sync() {
  if (!body()) return;
  if (!SettingsApplied()) ApplySettings();
  link_.SetEnabled(ShouldSimulate());
  PhysicsSystem* physics = system();
  link_.PushIfMoved(physics ? physics->drivePlan() : nullptr);
}

void Rigidbody2D::ApplySettings() {
  b2Body* b = body();
  if (!b) return;
  ReconcileKinematicFlag();
  // Taken after the reconciling, which may have just changed bodyType.
  Settings want = Wanted();
  bool massChanged = want.mass != applied_.mass;
  if (want.type != applied_.type) {
    b->SetType(ToBox2DType(want.type));
    // A body handed over to code stays where it is until code gives it a velocity.
    if (want.type == BodyType::Kinematic) {
      b->SetLinearVelocity({0, 0});
      b->SetAngularVelocity(0);
    }
    // SetType makes Box2D recompute the mass from the fixtures' density, which drops the wanted
    // mass. SetFixedRotation below does the same.
    massChanged = true;
  }
  if (want.gravityScale != applied_.gravityScale) b->SetGravityScale(want.gravityScale);
  if (want.linearDrag != applied_.linearDrag) b->SetLinearDamping(want.linearDrag);
  if (want.angularDrag != applied_.angularDrag) b->SetAngularDamping(want.angularDrag);
  if (want.bullet != applied_.bullet) b->SetBullet(want.bullet);
  if (want.fixedRotation != applied_.fixedRotation) {
    b->SetFixedRotation(want.fixedRotation);
    massChanged = true;
  }
  applied_ = want;
  if (massChanged) ApplyMass();
}

// Only dynamic bodies have a mass to set. Box2D gives the inertia about the body's origin, so the
// part due to the offset centre is taken off, the rest is scaled, and the offset part is added
// back for the new mass. Example: mass 2, centre 1 m away and inertia 3 leave 1 about the centre;
// for a wanted mass of 6 that becomes 3, and the total 3 + 6 = 9.
void Rigidbody2D::ApplyMass() {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Starts again from the fixtures, so a mass set earlier does not feed into this result.
  b->ResetMassData();
  if (mass <= 0) return;  // the colliders' density decides
  b2MassData md;
  b->GetMassData(&md);
  // Keep the shape of the inertia that the colliders give, scaled to the wanted mass.
  float centre = b2Dot(md.center, md.center);
  float centralInertia = md.I - md.mass * centre;
  // Goes unused when the central inertia is 0, as for a body without fixtures or with fixed
  // rotation.
  float ratio = mass / md.mass;
  md.mass = mass;
  md.I = centralInertia > 0 ? centralInertia * ratio + mass * centre : 0;
  // Rounding can swallow a small central inertia next to a large mass * centre. With 0 the body
  // still moves but torques no longer turn it.
  if (md.I - mass * centre <= 0) md.I = 0;  // Box2D asserts on a non-positive central inertia
  // A mass that fits a float can still scale the inertia past it; the colliders' own weight is
  // the sane answer then.
  if (!std::isfinite(md.I) || !std::isfinite(md.I - mass * centre)) return;
  b->SetMassData(&md);
}

// The applied flag is set along with the fields so that ReconcileKinematicFlag sees no flag
// change. Otherwise going from kinematic to Static would look like a cleared flag and end as
// Dynamic. Before Awake only the fields change, and Awake reads them.
void Rigidbody2D::SetBodyType(BodyType type) {
  bodyType = type;
  isKinematic = type == BodyType::Kinematic;
  appliedKinematicFlag_ = isKinematic;
  ApplySettings();
}

// False means dynamic even for a body that was static.
void Rigidbody2D::SetKinematic(bool kinematic) {
  SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

Vec2 Rigidbody2D::velocity() const { return body() ? FromB2(body()->GetLinearVelocity()) : Vec2{}; }

// Pending settings go first: a switch to kinematic zeroes the velocity, and left until the next
// Sync it would wipe out the one given here.
void Rigidbody2D::SetVelocity(Vec2 v) {
  ApplySettings();
  if (body()) body()->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body() ? body()->GetAngularVelocity() * kRad2Deg : 0;
}

// Same order as SetVelocity; changing fixedRotation also clears the spin in Box2D.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  ApplySettings();
  if (body()) body()->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Settings first: a force given right after switching to dynamic must not be lost to the
  // switch, which clears forces.
  ApplySettings();
  if (!body()) return;
  // The `true` wakes a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode2D::Impulse)
    body()->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body()->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }

void Rigidbody2D::AddTorque(float torque) {
  ApplySettings();
  if (body()) body()->ApplyTorque(torque, true);
}

float Rigidbody2D::simulatedMass() const { return body() ? body()->GetMass() : 0; }

// Falls back to the transform while there is no body, so it can be called before Awake.
Vec2 Rigidbody2D::position() const {
  return body() ? FromB2(body()->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body() ? body()->GetAngle() * kRad2Deg : transform().rotation();
}

bool Rigidbody2D::IsSleeping() const { return body() && !body()->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body()) body()->SetAwake(true);
}

// Box2D clears velocities and forces when a body is put to sleep, so waking it does not resume the
// old motion.
void Rigidbody2D::Sleep() {
  if (body()) body()->SetAwake(false);
}

}  // namespace engine
