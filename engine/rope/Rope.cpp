/*
 * Builds a chain of rigid links between two ends when the component starts, and lets it be cut at
 * a chosen link later. Start resolves the ends and gets the points from RopeLayout; Build then
 * makes the links, hinges them with Box2D revolute joints and turns off contacts within the rope.
 * Slot i of hinges_ is the joint before link i, one extra slot is the joint to anchorB, and null
 * means no joint. The Box2D world owns the joints, so whatever ends one must also null its slot.
 */
#include "engine/rope/Rope.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/rope/LinkSprite.h"
#include "engine/rope/RopeLayout.h"
#include "engine/rope/RopeLink.h"

namespace engine {

namespace {

constexpr const char* kLinkTag = "rope2D";

// Links are sized in world metres whatever the scale of the rope object they hang under.
Vec3 Unscaled(Vec3 parentScale) {
  // A parent scale of (2, 4, 0) gives (0.5, 0.25, 1): the product with the parent is 1 on each
  // axis, except that a zero axis keeps 1 to avoid dividing by zero.
  auto inverse = [](float s) { return s != 0 ? 1 / s : 1.0f; };
  return {inverse(parentScale.x), inverse(parentScale.y), inverse(parentScale.z)};
}

// Filters by collider, not by subtree: a child with another body is still searched, but colliders
// attached to that body are left out.
void CollectColliders(const Object& o, const Rigidbody2D* body, std::vector<Collider2D*>& out) {
  for (Collider2D* c : o.GetComponents<Collider2D>())
    if (c->attachedRigidbody() == body) out.push_back(c);
  for (const Object* child : o.transform().children()) CollectColliders(*child, body, out);
}

}  // namespace

void Rope::Reflect(TypeBuilder<Rope>& t) {
  t.Field("anchorA", &Rope::anchorA);
  t.Field("anchorB", &Rope::anchorB);
  t.Field("linkCount", &Rope::linkCount);
  t.Field("linkLength", &Rope::linkLength);
  t.Field("linkWidth", &Rope::linkWidth);
  t.Field("linkMass", &Rope::linkMass);
  t.Field("sprite", &Rope::sprite);
  t.Field("layer", &Rope::layer);
}

// After OnDestroy the slots are already null, so this second release does nothing.
Rope::~Rope() { ReleaseHinges(); }

Object* Rope::Link(int index) const {
  if (index < 0 || index >= static_cast<int>(links_.size())) return nullptr;
  return links_[index].Get();
}

int Rope::HingeCount() const {
  int count = 0;
  for (const b2Joint* hinge : hinges_) count += hinge ? 1 : 0;
  return count;
}

std::string Rope::LinkName(int index) { return "Link" + std::to_string(index); }

std::string Rope::Label() const { return "Rope '" + object().name + "'"; }

void Rope::Start() {
  PhysicsSystem& physics = PhysicsSystem::Of(world());
  // Must be set before ResolveEnd and Build, which reach physics through system_.
  system_ = &physics;
  // Anchors that code moved since the last step must be where their objects are.
  physics.Sync();
  End a = ResolveEnd(anchorA), b = ResolveEnd(anchorB);
  if (!a.anchor && !b.anchor) {
    Log::Warning(Label() + ": neither anchorA nor anchorB is set; nothing to hang it on");
    return;
  }
  std::string problem;
  auto layout = RopeLayout::Make(a.point, b.point, a.anchor != nullptr, b.anchor != nullptr,
                                 linkCount, linkLength, &problem);
  if (!layout) {
    Log::Warning(Label() + ": not built: " + problem);
    return;
  }
  Build(a, b, *layout);
  char length[32];
  std::snprintf(length, sizeof length, "%.3f", linkLength);
  Log::Debug(Label() + ": " + std::to_string(linkCount) + " links of " + length + " m");
}

// An unset anchor yields the rope object's own position and no body, which leaves that end free.
// An anchor without a usable rigidbody is pinned to the physics ground body instead.
Rope::End Rope::ResolveEnd(const Handle<Object>& anchor) const {
  End end;
  end.anchor = anchor.Get();
  if (!end.anchor) {
    end.point = transform().position().xy();
    return end;
  }
  end.point = end.anchor->transform().position().xy();
  end.rb = system_->FindRigidbody(*end.anchor);
  if (end.rb && !end.rb->body()) end.rb = nullptr;
  end.body = end.rb ? end.rb->body() : system_->ground();
  return end;
}

void Rope::Build(const End& a, const End& b, const RopeLayout& layout) {
  // The layout's count and length replace the configured ones before any link exists, because
  // MakeLink sizes the colliders and HingeChain places the joints from linkLength.
  linkCount = layout.count;
  linkLength = layout.linkLength;
  bool drawn = !sprite.empty();
  for (int i = 0; i < layout.count; ++i)
    links_.push_back(&MakeLink(i, layout.points[i], layout.points[i + 1], drawn));
  HingeChain(a, b);
  IgnoreOwnContacts(a, b);
}

Object& Rope::MakeLink(int index, Vec2 from, Vec2 to, bool& drawn) {
  Object& link = world().CreateObject(LinkName(index), &object());
  link.tag = kLinkTag;
  link.layer = layer >= 0 ? layer : object().layer;
  // The pose first: the body is made where the object stands when the Rigidbody2D wakes.
  Transform& t = link.transform();
  t.localScale = Unscaled(transform().lossyScale());
  Vec2 along = to - from;
  t.SetPosition(Vec3((from + to) / 2, transform().position().z));
  // The link's local x axis must point from `from` to `to`, since HingeChain takes (-half, 0) and
  // (half, 0) as its ends. From (0, 0) to (0, -2) the centre is (0, -1) and the angle -90 degrees.
  t.SetRotation(std::atan2(along.y, along.x) * kRad2Deg);
  link.AddComponent<Rigidbody2D>()->mass = linkMass;
  link.AddComponent<BoxCollider2D>()->SetSize({linkLength, linkWidth});
  link.AddComponent<RopeLink>()->Attach(*this, index);
  if (drawn) {
    std::string problem;
    if (AddLinkSprite(link, sprite, {linkLength, linkWidth}, &problem) == LinkSpriteResult::Refused)
      Log::Warning(Label() + ": links drawn without a picture: " + problem);
    // One warning per rope, and no renderer asked for again once there is none to have.
    drawn = link.GetComponentByTypeName("SpriteRenderer") != nullptr;
  }
  return link;
}

b2Joint* Rope::Hinge(b2Body* a, b2Vec2 localA, b2Body* b, b2Vec2 localB) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  // The joint angle is measured from the pose at creation, so it starts at zero however the two
  // bodies are turned.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = false;
  // The cast to the base comes first because the base part may lie at another address than the
  // Rope; whoever reads the pointer back must cast it to JointOwner*.
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<JointOwner*>(this));
  return system_->box2d().CreateJoint(&def);
}

void Rope::HingeChain(const End& a, const End& b) {
  const int n = static_cast<int>(links_.size());
  const float half = linkLength / 2;
  // Three links have four slots. With only anchorA set, slots 0 to 2 are filled and slot 3 stays
  // null; with only anchorB, slot 0 is the null one.
  hinges_.assign(n + 1, nullptr);
  b2Body* previous = a.anchor ? a.body : nullptr;
  // The anchor point is stored in the body's own frame, so the hinge follows the anchor as it
  // moves and turns.
  b2Vec2 previousEnd = previous ? previous->GetLocalPoint(ToB2(a.point)) : b2Vec2(0, 0);
  for (int i = 0; i < n; ++i) {
    b2Body* body = links_[i]->GetComponent<Rigidbody2D>()->body();
    if (previous) hinges_[i] = Hinge(previous, previousEnd, body, b2Vec2(-half, 0));
    previous = body;
    previousEnd = b2Vec2(half, 0);
  }
  if (b.anchor)
    hinges_[n] = Hinge(previous, previousEnd, b.body, b.body->GetLocalPoint(ToB2(b.point)));
}

void Rope::IgnoreOwnContacts(const End& a, const End& b) {
  std::vector<Collider2D*> own;
  for (const Handle<Object>& link : links_) own.push_back(link->GetComponent<BoxCollider2D>());
  std::vector<Collider2D*> held;
  CollectAnchorColliders(a, held);
  CollectAnchorColliders(b, held);
  for (size_t i = 0; i < own.size(); ++i) {
    // Starting j at i + 1 visits each pair of links once: three links and two held colliders make
    // 3 + 6 = 9 calls.
    for (size_t j = i + 1; j < own.size(); ++j) system_->IgnoreCollision(*own[i], *own[j]);
    for (Collider2D* anchor : held) system_->IgnoreCollision(*own[i], *anchor);
  }
}

void Rope::CollectAnchorColliders(const End& end, std::vector<Collider2D*>& out) const {
  if (!end.anchor) return;
  // With a rigidbody the search starts at the object that carries it, so colliders outside the
  // anchor's own subtree are found too. Without one, a null body selects the colliders attached to
  // no rigidbody.
  CollectColliders(end.rb ? end.rb->object() : *end.anchor, end.rb, out);
}

// Cuts the joint between this link and the one before it, or anchorA for index 0. The joint to
// anchorB has no index here, and a slot already empty returns false.
bool Rope::BreakBefore(int index) {
  if (index < 0 || index >= static_cast<int>(links_.size())) return false;
  const std::string label = Label() + ": " + LinkName(index);
  b2Joint*& hinge = hinges_[index];
  PhysicsSystem* physics = system_.Get();
  if (!hinge || !physics) {
    Log::Debug(label + " has no hinge left to break");
    return false;
  }
  // Box2D wakes both bodies as the joint goes, so the parts start falling at once.
  physics->box2d().DestroyJoint(hinge);
  // `hinge` refers to the slot itself. Box2D does not notify its destruction listener of an
  // explicit DestroyJoint, so a pointer left here would be counted by HingeCount and destroyed
  // again by ReleaseHinges.
  hinge = nullptr;
  broken_ = true;
  Log::Debug(label + " broke away from " + (index > 0 ? LinkName(index - 1) : "anchorA"));
  return true;
}

// The joint is compared by address only and never destroyed here; clearing the slot keeps
// ReleaseHinges from destroying it a second time.
void Rope::OnJointDestroyed(b2Joint* joint) {
  for (b2Joint*& hinge : hinges_)
    if (hinge == joint) hinge = nullptr;
}

void Rope::OnDestroy() {
  // The joints go before the links, while the slots still point at live joints.
  ReleaseHinges();
  // The links are the rope's own: they go with it even when only this component is removed.
  for (const Handle<Object>& link : links_)
    if (Object* o = link.Get()) world().Destroy(*o);
}

void Rope::ReleaseHinges() {
  // Without the physics system its Box2D world, and every joint in it, is already gone.
  PhysicsSystem* physics = system_.Get();
  for (b2Joint*& hinge : hinges_) {
    if (hinge && physics) physics->box2d().DestroyJoint(hinge);
    hinge = nullptr;
  }
}

}  // namespace engine
