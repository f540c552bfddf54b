#pragma once
// A rope of hinged links hung between two anchors. When it starts it builds its chain: child
// objects "Link0" (at anchorA) to "Link<n-1>" (at anchorB), each tagged "rope2D" with a dynamic
// body, a box collider and a RopeLink, hinged end to end and at both ends to the anchors.
//
// An anchor with a Rigidbody2D (on itself or an ancestor) holds the rope on that body, so the
// rope swings with it; an anchor without one is a fixed point of the world where the object
// stands; an anchor left empty leaves that end free, and the free end then starts at the rope
// object's own position. Links of one rope never collide with each other or with the anchors.
//
// Sending "Break" to a link cuts the hinge between it and the link before it (or anchorA): each
// part goes on hanging from its own anchor.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;
class Rigidbody2D;
struct RopeLayout;

class Rope : public Component, public JointOwner {
 public:
  Handle<Object> anchorA;
  Handle<Object> anchorB;
  // 0: as many links of linkLength as the gap needs. Holds the count built once started.
  int linkCount = 0;
  // Metres; 0 with a linkCount: the links share the gap. Holds the length built once started.
  float linkLength = 0.25f;
  float linkWidth = 0.08f;  // metres, the links' thickness
  float linkMass = 0.05f;   // kg per link
  // The links' picture, stretched over each link; empty for none.
  std::string sprite = "rope_link";
  // The links' layer, for physics queries and masks; -1: the rope object's own layer.
  int layer = -1;

  static void Reflect(TypeBuilder<Rope>& t);
  ~Rope() override;

  /// True once a Break has cut one of the rope's hinges.
  bool IsBroken() const { return broken_; }
  /// The links from anchorA's end; an entry reads empty once its link is destroyed.
  const std::vector<Handle<Object>>& links() const { return links_; }
  /// The link `index`, or nullptr when there is none (any more).
  Object* Link(int index) const;
  /// Hinges still holding, those to the anchors included.
  int HingeCount() const;
  /// Cuts the hinge ahead of link `index` (towards anchorA). False when it is already gone.
  bool BreakBefore(int index);

  void Start() override;
  void OnDestroy() override;
  void OnJointDestroyed(b2Joint* joint) override;

 private:
  // One end of the rope: what holds it (nullptr: the world, or nothing) and where.
  struct End {
    Object* anchor = nullptr;
    Rigidbody2D* rb = nullptr;  // the anchor's body, when it has one
    b2Body* body = nullptr;     // that body's, or the world's
    Vec2 point;
  };
  End ResolveEnd(const Handle<Object>& anchor) const;
  void Build(const End& a, const End& b, const RopeLayout& layout);
  // `drawn` goes false once links cannot be given a picture.
  Object& MakeLink(int index, Vec2 from, Vec2 to, bool& drawn);
  b2Joint* Hinge(b2Body* a, b2Vec2 localA, b2Body* b, b2Vec2 localB);
  void HingeChain(const End& a, const End& b);
  void IgnoreOwnContacts(const End& a, const End& b);
  void CollectAnchorColliders(const End& end, std::vector<Collider2D*>& out) const;
  static std::string LinkName(int index);
  // "Rope '<object name>'", how log lines name the rope.
  std::string Label() const;
  void ReleaseHinges();

  Handle<PhysicsSystem> system_;
  std::vector<Handle<Object>> links_;
  // hinges_[i] holds link i to the one before it (to anchorA for i = 0); the last one holds the
  // last link to anchorB. Null where there is none, or no longer.
  std::vector<b2Joint*> hinges_;
  bool broken_ = false;
};

}  // namespace engine
