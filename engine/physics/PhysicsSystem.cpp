#include "engine/physics/PhysicsSystem.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace engine {

namespace {

// Half the side of the box a point query looks in before testing the shapes themselves.
constexpr float kPointSlop = 0.001f;
// How far a ray of unlimited length reaches: well beyond any level.
constexpr float kLongRay = 100000.0f;

// Steps whose frame time falls a rounding short of a whole step still run.
constexpr double kStepSlack = 1e-9;

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

class PointQuery : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, int mask) : point_(point), mask_(mask) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = Collider2D::Of(fixture);
    if (c && LayerInMask(c->object().layer, mask_) && fixture->TestPoint(point_) &&
        std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  b2Vec2 point_;
  int mask_;
};

class ClosestRay : public b2RayCastCallback {
 public:
  explicit ClosestRay(int mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = Collider2D::Of(fixture);
    if (!c || !LayerInMask(c->object().layer, mask_)) return -1;
    hit.collider = c;
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.fraction = fraction;
    return fraction;
  }
  RaycastHit2D hit;

 private:
  int mask_;
};

}  // namespace

// Box2D destroys the fixtures and joints of a body it destroys; their owners must forget them.
class PhysicsSystem::Goodbyes : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override {
    if (auto* owner = reinterpret_cast<JointOwner*>(joint->GetUserData().pointer))
      owner->OnJointDestroyed(joint);
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = Collider2D::Of(fixture)) c->ForgetFixture(fixture);
  }
};

PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      goodbyes_(std::make_unique<Goodbyes>()) {
  world_->SetContactListener(&contacts_);
  world_->SetContactFilter(&filter_);
  world_->SetDestructionListener(goodbyes_.get());
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
}

PhysicsSystem::~PhysicsSystem() {
  // Components may outlive the system (the world drops its systems before its objects).
  for (Rigidbody2D* rb : bodies_) rb->ForgetBody();
  for (Collider2D* c : colliders_) c->ForgetBodies();
  for (SpringJoint2D* j : joints_) j->ForgetBodies();
  world_->SetDestructionListener(nullptr);
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
  if (auto* existing = world.GetSystem<PhysicsSystem>()) return *existing;
  return world.AddSystem(std::make_unique<PhysicsSystem>());
}

void PhysicsSystem::FixedUpdate(World& world) {
  accumulator_ += world.time().deltaTime();
  // Counted first: what code moved this frame is swept over all of the frame's steps.
  int steps = 0;
  for (double left = accumulator_; left >= kFixedStep - kStepSlack && steps < kMaxStepsPerFrame;
       left -= kFixedStep)
    ++steps;
  for (int i = 0; i < steps; ++i) {
    accumulator_ -= kFixedStep;
    Step(steps - i);
  }
  if (accumulator_ > kFixedStep) accumulator_ = 0;  // a stall: do not try to catch up
  if (steps > 0) SettleDrives();
}

void PhysicsSystem::Step(int stepsLeft) {
  const DrivePlan plan{stepsLeft, static_cast<float>(kFixedStep * stepsLeft), stepCount_,
                       stepCount_ + static_cast<uint64_t>(stepsLeft)};
  drivePlan_ = &plan;
  Sync();
  drivePlan_ = nullptr;
  world_->Step(static_cast<float>(kFixedStep), kVelocityIterations, kPositionIterations);
  ++stepCount_;
  PullPoses();
  contacts_.Deliver();
}

void PhysicsSystem::SettleDrives() {
  // Between frames a kinematic body reads back the velocity code gave it, not the sweep's.
  for (Rigidbody2D* rb : bodies_) rb->link().SettleDrive(stepCount_);
  for (Collider2D* c : colliders_) c->ownBody().SettleDrive(stepCount_);
}

void PhysicsSystem::Sync() {
  // By index: a sync makes and destroys bodies but never adds or removes components.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Sync();
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Sync();
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->Sync();
}

void PhysicsSystem::PullPoses() {
  // A body under another body's object is written after it, so that moving the parent does not
  // drag the child's freshly written pose along.
  nested_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body();
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    int depth = 0;
    for (Object* p = rb->object().transform().parent(); p; p = p->transform().parent())
      depth += bodyByObject_.count(p) ? 1 : 0;
    if (depth == 0)
      rb->link().PullIfMoved();
    else
      nested_.emplace_back(depth, rb);
  }
  std::stable_sort(nested_.begin(), nested_.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, rb] : nested_) rb->link().PullIfMoved();
}

Vec2 PhysicsSystem::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsSystem::SetGravity(Vec2 g) {
  world_->SetGravity(ToB2(g));
  // Resting bodies would otherwise sleep through the change.
  for (Rigidbody2D* rb : bodies_) rb->WakeUp();
}

void PhysicsSystem::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  filter_.SetIgnored(a.id(), b.id(), ignore);
  // Awake, or a body resting on the other would sleep on in mid-air once their contact goes.
  for (Collider2D* c : {&a, &b})
    for (b2Fixture* f : c->fixtures()) {
      f->Refilter();
      f->GetBody()->SetAwake(true);
    }
}

bool PhysicsSystem::IsIgnoringCollision(const Collider2D& a, const Collider2D& b) const {
  return filter_.IsIgnored(a.id(), b.id());
}

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vec2 worldPoint, int layerMask) {
  Sync();
  PointQuery query(ToB2(worldPoint), layerMask);
  b2AABB box;
  box.lowerBound = ToB2(worldPoint - Vec2(kPointSlop, kPointSlop));
  box.upperBound = ToB2(worldPoint + Vec2(kPointSlop, kPointSlop));
  world_->QueryAABB(&query, box);
  std::sort(query.found.begin(), query.found.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->id() < y->id(); });
  return query.found;
}

Collider2D* PhysicsSystem::OverlapPoint(Vec2 worldPoint, int layerMask) {
  std::vector<Collider2D*> all = OverlapPointAll(worldPoint, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::optional<RaycastHit2D> PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                   int layerMask) {
  float length = direction.Length();
  Vec2 unit = length > 0 ? direction / length : Vec2{};
  std::vector<Collider2D*> inside = OverlapPointAll(origin, layerMask);
  if (!inside.empty()) return RaycastHit2D{inside.front(), origin, -unit, 0, 0};
  if (length == 0 || !(distance > 0)) return std::nullopt;
  float reach = std::isfinite(distance) ? distance : kLongRay;
  ClosestRay ray(layerMask);
  world_->RayCast(&ray, ToB2(origin), ToB2(origin + unit * reach));
  if (!ray.hit.collider) return std::nullopt;
  ray.hit.distance = ray.hit.fraction * reach;
  return ray.hit;
}

void PhysicsSystem::Add(Rigidbody2D& body) {
  ++bodiesGeneration_;
  bodies_.push_back(&body);
  bodyByObject_.emplace(&body.object(), &body);
}

void PhysicsSystem::Remove(Rigidbody2D& body) {
  ++bodiesGeneration_;
  EraseOne(bodies_, &body);
  auto it = bodyByObject_.find(&body.object());
  if (it == bodyByObject_.end() || it->second != &body) return;
  bodyByObject_.erase(it);
  // An object with a second body (a data mistake) hands over to it. Only then are there more
  // bodies than objects with one, so the usual removal does not look through every body.
  if (bodies_.size() == bodyByObject_.size()) return;
  for (Rigidbody2D* rb : bodies_)
    if (&rb->object() == &body.object()) bodyByObject_.emplace(&rb->object(), rb);
}

void PhysicsSystem::Add(Collider2D& collider) { colliders_.push_back(&collider); }
void PhysicsSystem::Remove(Collider2D& collider) { EraseOne(colliders_, &collider); }
void PhysicsSystem::Add(SpringJoint2D& joint) { joints_.push_back(&joint); }
void PhysicsSystem::Remove(SpringJoint2D& joint) { EraseOne(joints_, &joint); }

Rigidbody2D* PhysicsSystem::FindRigidbody(const Object& object) const {
  for (const Object* o = &object; o; o = o->transform().parent()) {
    auto it = bodyByObject_.find(o);
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

}  // namespace engine
