#include "engine/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Far beyond any level (a few dozen metres across), far below where Box2D's sums of masses and
// inertias leave float range.
constexpr float kMaxExtent = 1e5f;
}  // namespace

namespace {
uint64_t NextColliderId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

float ShapeFrame::RadiusScale() const { return std::max(std::abs(scale.x), std::abs(scale.y)); }

Collider2D::Collider2D() : id_(NextColliderId()) {}

Collider2D::~Collider2D() { Release(); }

Collider2D* Collider2D::Of(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

PhysicsSystem* Collider2D::system() const { return system_.Get(); }

void Collider2D::Awake() {
  PhysicsSystem& physics = PhysicsSystem::Of(world());
  system_ = &physics;
  physics.Add(*this);
}

void Collider2D::OnEnable() { Sync(); }

void Collider2D::OnDisable() {
  if (!system()) return;
  ReleaseFixtures();
  ownBody_.Destroy();
}

void Collider2D::OnDestroy() { Release(); }

void Collider2D::Release() {
  PhysicsSystem* physics = system();
  if (!physics) {
    ForgetBodies();
    return;
  }
  physics->Remove(*this);
  physics->filter().Forget(id_);
  ReleaseFixtures();
  ownBody_.Destroy();
  system_.Reset();
}

void Collider2D::ForgetBodies() {
  fixtures_.clear();
  foundRb_.Reset();
  foundOnSelf_ = false;
  foundGeneration_ = UINT64_MAX;
  builtOn_ = nullptr;
  builtOnRb_ = false;
  builtRb_.Reset();
  ownBody_.Forget();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  PhysicsSystem* physics = system();
  return physics ? physics->FindRigidbody(object()) : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

Collider2D::Material Collider2D::CurrentMaterial() const {
  return {isTrigger, std::max(friction, 0.0f), std::max(bounciness, 0.0f), std::max(density, 0.0f)};
}

bool Collider2D::ShouldSimulate() const { return isActiveAndEnabled(); }

void Collider2D::Sync() {
  PhysicsSystem* physics = system();
  if (!physics) return;
  if (!ShouldSimulate()) {
    ReleaseFixtures();
    ownBody_.Destroy();
    return;
  }
  Rigidbody2D* rb = NearestRigidbody(*physics);
  b2Body* target = TargetBody(rb);
  ShapeFrame frame = FrameIn(rb ? rb->object() : object());
  if (NeedsRebuild(rb, target, frame))
    Rebuild(rb, target, frame);
  else if (CurrentMaterial() != builtMaterial_)
    UpdateMaterial();
}

Rigidbody2D* Collider2D::NearestRigidbody(PhysicsSystem& physics) {
  if (foundOnSelf_) {
    // A body on the object itself is the nearest whatever happens above; it has left once its
    // body is gone (destroyed, or handed over to a second Rigidbody2D on the object).
    Rigidbody2D* rb = foundRb_.Get();
    if (rb && rb->body()) return rb;
  } else if (foundGeneration_ == physics.bodiesGeneration() && FoundPathUnchanged()) {
    return foundRb_.Get();
  }
  foundPath_.clear();
  Rigidbody2D* rb = physics.BodyOn(object());
  foundOnSelf_ = rb != nullptr;
  for (const Object* p = object().transform().parent(); !rb && p; p = p->transform().parent()) {
    foundPath_.push_back(p);
    rb = physics.BodyOn(*p);
  }
  foundRb_ = rb;
  foundGeneration_ = physics.bodiesGeneration();
  return rb;
}

bool Collider2D::FoundPathUnchanged() const {
  const Object* p = object().transform().parent();
  for (const Object* q : foundPath_) {
    if (p != q) return false;
    p = q->transform().parent();
  }
  // Found on the last ancestor walked, or nothing up to a root that is a root still.
  return foundRb_.Get() != nullptr || p == nullptr;
}

b2Body* Collider2D::TargetBody(Rigidbody2D* rb) {
  if (rb) {
    if (ownBody_) {
      ReleaseFixtures();
      ownBody_.Destroy();
    }
    return rb->body();
  }
  if (!ownBody_)
    ownBody_.Create(system()->box2d(), object(), b2BodyDef{});
  else
    ownBody_.PushIfMoved(system()->drivePlan());
  return ownBody_.body();
}

ShapeFrame Collider2D::FrameIn(const Object& bodyObject) const {
  // Composed from local values rather than world poses: the same local layout gives the same
  // frame to the last bit every step, so a spinning body does not rebuild its child shapes.
  Vec2 pos;
  float rot = 0;
  Vec2 scale{1, 1};
  for (const Object* o = &object(); o && o != &bodyObject; o = o->transform().parent()) {
    const Transform& t = o->transform();
    Vec2 s = t.localScale.xy();
    pos = t.localPosition.xy() + Rotate({pos.x * s.x, pos.y * s.y}, t.localRotation);
    rot += t.localRotation;
    scale = {scale.x * s.x, scale.y * s.y};
  }
  const Transform& bt = bodyObject.transform();
  Vec2 bodyScale = bt.parent() ? bt.lossyScale().xy() : bt.localScale.xy();
  return {{pos.x * bodyScale.x, pos.y * bodyScale.y},
          rot,
          {scale.x * bodyScale.x, scale.y * bodyScale.y}};
}

bool Collider2D::NeedsRebuild(Rigidbody2D* rb, b2Body* target, const ShapeFrame& frame) const {
  bool moved = builtOn_ != target || builtOnRb_ != (rb != nullptr) || builtRb_.Get() != rb;
  return moved || frame != builtFrame_ || offset != builtOffset_ || ShapeChanged();
}

void Collider2D::Rebuild(Rigidbody2D* rb, b2Body* target, const ShapeFrame& frame) {
  ReleaseFixtures();
  Material m = CurrentMaterial();
  b2FixtureDef def;
  def.friction = m.friction;
  def.restitution = m.bounciness;
  def.density = m.density;
  def.isSensor = m.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  BuildFixtures(*target, def, frame);
  builtOn_ = target;
  builtOnRb_ = rb != nullptr;
  builtRb_ = rb;
  builtFrame_ = frame;
  builtOffset_ = offset;
  builtMaterial_ = m;
  RememberShape();
  if (rb) rb->ApplyMass();
}

void Collider2D::AddFixture(b2Body& body, const b2FixtureDef& def, const b2Shape& shape) {
  // A size or scale that fits a float can still give a mass or an inertia beyond it (a radius of
  // 1e20 squares past float range), and Box2D aborts when it weighs such a body. Such a shape is a
  // data mistake; leave it out, so the rest of the level plays.
  b2AABB box;
  b2Transform identity;
  identity.SetIdentity();
  shape.ComputeAABB(&box, identity, 0);
  const b2Vec2 extent = box.upperBound - box.lowerBound;
  const bool weighable = std::isfinite(extent.x) && std::isfinite(extent.y) &&
                         std::abs(box.lowerBound.x) <= kMaxExtent &&
                         std::abs(box.lowerBound.y) <= kMaxExtent &&
                         std::abs(box.upperBound.x) <= kMaxExtent &&
                         std::abs(box.upperBound.y) <= kMaxExtent;
  if (!weighable) {
    if (!toldTooBig_)
      Log::Error("Physics: the collider of '" + object().name +
                 "' is too large to simulate; it is left out");
    toldTooBig_ = true;
    return;
  }
  b2FixtureDef d = def;
  d.shape = &shape;
  fixtures_.push_back(body.CreateFixture(&d));
}

void Collider2D::UpdateMaterial() {
  Material now = CurrentMaterial();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(now.friction);
    f->SetRestitution(now.bounciness);
    f->SetSensor(now.isTrigger);
    f->SetDensity(now.density);
  }
  bool densityChanged = now.density != builtMaterial_.density;
  builtMaterial_ = now;
  if (densityChanged && builtOnRb_)
    if (Rigidbody2D* rb = builtRb_.Get()) rb->ApplyMass();
}

void Collider2D::ReleaseFixtures() {
  bool had = !fixtures_.empty();
  for (b2Fixture* f : fixtures_) builtOn_->DestroyFixture(f);
  fixtures_.clear();
  if (had && builtOnRb_)
    if (Rigidbody2D* rb = builtRb_.Get()) rb->ApplyMass();
  builtOn_ = nullptr;
  builtOnRb_ = false;
  builtRb_.Reset();
}

void Collider2D::ForgetFixture(b2Fixture* fixture) { std::erase(fixtures_, fixture); }

}  // namespace engine
