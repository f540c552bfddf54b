#include "engine/physics/ContactBuffer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The objects that hear about a contact of `collider`: its own, and the object of the body it
// belongs to when that is an ancestor (a body assembled from child colliders).
std::vector<Handle<Object>> Listeners(Collider2D& collider) {
  std::vector<Handle<Object>> out{&collider.object()};
  if (Rigidbody2D* rb = collider.attachedRigidbody(); rb && &rb->object() != &collider.object())
    out.emplace_back(&rb->object());
  return out;
}

// Every component, switched on or not, so that a behaviour can switch itself on in response.
// Handles, because a handler may add or remove components of the object it runs on.
template <class Call>
void CallEach(Object& object, Call call) {
  if (!object.activeInHierarchy()) return;
  std::vector<Handle<Component>> targets;
  targets.reserve(object.components().size());
  for (const auto& c : object.components()) targets.emplace_back(c.get());
  for (const Handle<Component>& h : targets)
    if (Component* c = h.Get(); c && object.activeInHierarchy()) call(*c);
}

}  // namespace

void ContactBuffer::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = Collider2D::Of(fa);
  Collider2D* b = Collider2D::Of(fb);
  if (!a || !b) return;
  // Called before the step solves the contact, so the bounce set here is the one it uses.
  if (a->bounceCombine == BounceCombine::Minimum || b->bounceCombine == BounceCombine::Minimum)
    contact->SetRestitution(std::min(fa->GetRestitution(), fb->GetRestitution()));
  Record r;
  r.a = a;
  r.b = b;
  r.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
  r.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
  r.trigger = fa->IsSensor() || fb->IsSensor();
  if (!r.trigger) {
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    r.normal = FromB2(m.normal);
    r.point = contact->GetManifold()->pointCount > 0 ? FromB2(m.points[0])
                                                     : FromB2(fa->GetBody()->GetPosition());
  }
  records_.push_back(std::move(r));
}

void ContactBuffer::Deliver() {
  // Handlers run no Box2D step, so nothing is added while this batch is delivered.
  std::vector<Record> batch;
  batch.swap(records_);
  for (const Record& r : batch) {
    if (!r.a || !r.b) continue;
    if (r.trigger) {
      DeliverTrigger(r, true);
      DeliverTrigger(r, false);
    } else {
      DeliverCollision(r, true);
      DeliverCollision(r, false);
    }
  }
}

void ContactBuffer::DeliverCollision(const Record& r, bool fromA) {
  Collider2D* self = (fromA ? r.a : r.b).Get();
  Collider2D* other = (fromA ? r.b : r.a).Get();
  if (!self || !other) return;
  Collision2D c;
  c.other = &other->object();
  c.otherCollider = other;
  c.otherVelocity = fromA ? r.velocityB : r.velocityA;
  c.relativeVelocity = c.otherVelocity - (fromA ? r.velocityA : r.velocityB);
  c.point = r.point;
  c.normal = fromA ? r.normal : -r.normal;
  for (const Handle<Object>& o : Listeners(*self))
    if (o) CallEach(*o, [&c](Component& comp) { comp.OnCollisionEnter2D(c); });
}

void ContactBuffer::DeliverTrigger(const Record& r, bool fromA) {
  Collider2D* self = (fromA ? r.a : r.b).Get();
  Collider2D* other = (fromA ? r.b : r.a).Get();
  if (!self || !other) return;
  Trigger2D t;
  t.other = &other->object();
  t.otherCollider = other;
  for (const Handle<Object>& o : Listeners(*self))
    if (o) CallEach(*o, [&t](Component& comp) { comp.OnTriggerEnter2D(t); });
}

}  // namespace engine
