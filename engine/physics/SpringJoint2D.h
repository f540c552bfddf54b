#pragma once
// A spring between this object's body and a connected Rigidbody2D, or a point of the world when
// none is connected. An object without a Rigidbody2D gets a static anchor body that follows its
// transform, so a spring can hang from an object that code moves (a finger's dragger).
//
// The spring rests at `distance` (measured when it connects, with autoConfigureDistance) and
// pulls with `frequency` (Hz; 0 makes a rigid rod) and `dampingRatio` (0 bounces forever, 1
// settles without overshoot). Switching the component off releases the spring.
#include <box2d/b2_joint.h>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class SpringJoint2D : public Component, public JointOwner {
 public:
  Handle<Rigidbody2D> connectedBody;  // none: the spring holds on to the world
  Vec2 anchor;                        // in this object's local space
  Vec2 connectedAnchor;               // in the connected object's local space, or a world point
  bool autoConfigureDistance = true;
  float distance = 1;  // rest length in metres
  float frequency = 1;
  float dampingRatio = 0;

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<SpringJoint2D>& t);
  ~SpringJoint2D() override;

  /// Hangs the spring on `body` (nullptr: on the world point connectedAnchor) at once.
  void SetConnectedBody(Rigidbody2D* body);
  /// True while the spring acts on a body.
  bool isConnected() const { return joint_ != nullptr; }
  /// The spring's current length in metres (0 when not connected).
  float currentLength() const;

  // --- used by the physics module ------------------------------------------------------------
  /// Brings the Box2D joint in line with the fields and the bodies.
  void Sync();
  void OnJointDestroyed(b2Joint* joint) override;
  /// The world went away: drop the joint and the anchor body without touching them.
  void ForgetBodies();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Built {
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    Rigidbody2D* connected = nullptr;
    Vec2 anchor, connectedAnchor;
    bool autoDistance = false, rigid = false;
    float distance = 0;
    bool operator==(const Built&) const = default;
  };
  Built Wanted(b2Body* a, b2Body* b) const;
  b2Body* OwnBody();
  void Create(const Built& want);
  void UpdateSpring();
  void DestroyJoint();
  void Release();

  Handle<PhysicsSystem> system_;
  BodyLink anchorBody_;
  b2Joint* joint_ = nullptr;
  Built built_;
};

}  // namespace engine
