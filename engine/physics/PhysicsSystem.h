#pragma once
// The 2D physics of one world: a Box2D world stepped at a fixed 1/60 s of scaled game time.
//
// Each step: the transforms that code moved are pushed to their bodies (kinematic ones by the
// velocity that sweeps them there over the frame's steps, see BodyLink), Box2D steps, the poses
// of moving bodies are pulled back into their objects, and then the contacts and trigger entries
// that began during the step are delivered to the components of both objects. Delivery happens
// outside Box2D's callbacks, so handlers may create, destroy, activate, deactivate and reparent
// objects freely.
#include <box2d/b2_world.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class World;
class Object;
class Rigidbody2D;
class Collider2D;
class SpringJoint2D;

/// What a 2D ray found.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;  // metres from the ray's origin
  float fraction = 0;  // of the ray's length
};

/// Something that owns a Box2D joint and must hear when Box2D destroys it along with a body.
/// A joint whose user data points to one is reported to it.
class JointOwner {
 public:
  virtual ~JointOwner() = default;
  /// The joint is being destroyed with one of its bodies; forget it.
  virtual void OnJointDestroyed(b2Joint* joint) = 0;
};

class PhysicsSystem : public System, public Trackable {
 public:
  /// Length of one physics step in scaled seconds.
  static constexpr double kFixedStep = 1.0 / 60.0;
  /// Box2D solver iterations per step.
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  /// A frame runs at most this many steps; a longer stall is dropped rather than caught up.
  static constexpr int kMaxStepsPerFrame = 20;

  /// An empty Box2D world with gravity (0, -9.81) m/s^2.
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The world's physics system, added to the world when it has none yet.
  static PhysicsSystem& Of(World& world);

  /// Runs the fixed steps that the frame's scaled time covers.
  void FixedUpdate(World& world) override;

  /// World gravity in m/s^2 (default (0, -9.81)).
  Vec2 gravity() const;
  /// Sets gravity in m/s^2 and wakes every body so that resting ones feel the change.
  void SetGravity(Vec2 gravity);

  /// Stops (or, with ignore false, restores) contacts between two colliders, triggers included.
  void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  /// True while the pair is ignored.
  bool IsIgnoringCollision(const Collider2D& a, const Collider2D& b) const;

  /// The collider at a world point on the mask's layers (triggers included); nullptr when none.
  /// When several overlap there, the one made first.
  Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask = kAllLayers);
  /// Every collider at the point, in the order they were made.
  std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, int layerMask = kAllLayers);
  /// The nearest collider along a ray of `distance` metres. A ray that starts inside a collider
  /// hits it at distance 0, so a zero direction asks what lies at the origin.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      int layerMask = kAllLayers);

  /// Brings bodies, fixtures and joints in line with their components and transforms now
  /// (done before every step and every query). A kinematic body's short move by code is left
  /// for the next step, which sweeps it there.
  void Sync();
  /// While a step's sync runs, how code's moves of kinematic bodies are spread; else nullptr.
  const DrivePlan* drivePlan() const { return drivePlan_; }
  /// Fixed steps run so far.
  uint64_t stepCount() const { return stepCount_; }
  /// The Box2D world, for engine modules that add joints of their own (never during a step).
  b2World& box2d() { return *world_; }

  // --- used by the physics components ----------------------------------------------------------
  /// Takes a woken component into the steps and queries, or lets it go (it is going away).
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Add(SpringJoint2D& joint);
  void Remove(SpringJoint2D& joint);
  /// The nearest Rigidbody2D on the object or an ancestor (one that has woken); nullptr when none.
  Rigidbody2D* FindRigidbody(const Object& object) const;
  /// The Rigidbody2D on the object itself (one that has woken); nullptr when none.
  Rigidbody2D* BodyOn(const Object& object) const {
    auto it = bodyByObject_.find(&object);
    return it == bodyByObject_.end() ? nullptr : it->second;
  }
  /// Changes whenever a Rigidbody2D joins or leaves, so an answer of FindRigidbody can be kept
  /// for as long as it and the tree above the object stay the same.
  uint64_t bodiesGeneration() const { return bodiesGeneration_; }
  /// A static body at the origin, for joints anchored to the world.
  b2Body* ground() const { return ground_; }
  /// The ignored collider pairs.
  CollisionFilter& filter() { return filter_; }

 private:
  class Goodbyes;
  void Step(int stepsLeft);
  void PullPoses();
  // Hands kinematic bodies whose drive is over their own velocity back.
  void SettleDrives();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Goodbyes> goodbyes_;
  ContactBuffer contacts_;
  CollisionFilter filter_;
  b2Body* ground_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<SpringJoint2D*> joints_;
  std::unordered_map<const Object*, Rigidbody2D*> bodyByObject_;
  std::vector<std::pair<int, Rigidbody2D*>> nested_;  // scratch for PullPoses
  const DrivePlan* drivePlan_ = nullptr;
  double accumulator_ = 0;
  uint64_t stepCount_ = 0;
  uint64_t bodiesGeneration_ = 0;
};

}  // namespace engine
