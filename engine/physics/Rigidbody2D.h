#pragma once
// A 2D rigid body: the object's pose is driven by Box2D (dynamic), by code through its velocity
// (kinematic), or never moves (static). Colliders on the object and on its children without a
// body of their own become the body's shape.
//
// The fields are the body's settings; changing one takes effect at the next physics step (the
// Set... operations apply at once). The body is made when the component wakes and follows the
// object's activation: an inactive object's body leaves the simulation.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BodyLink.h"

namespace engine {

class PhysicsSystem;

enum class BodyType { Dynamic, Kinematic, Static };

/// How AddForce applies its vector: as a force over the next step, or as an impulse at once.
enum class ForceMode2D { Force, Impulse };

/// "dynamic", "kinematic" or "static".
template <>
struct FieldTraits<BodyType> {
  static const char* TypeName() { return "body type"; }
  static bool Read(const nlohmann::json& j, BodyType& out, FieldReader& r);
  static nlohmann::json Write(BodyType t);
};

class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  // The body's mass in kg whatever the colliders' size and density; 0 or less: from density.
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;  // Box2D linear damping, 1/s
  float angularDrag = 0.05f;
  // Another way to say bodyType: true makes the body kinematic, false dynamic.
  bool isKinematic = false;
  // Continuous collision against other moving bodies, for fast objects such as the ball.
  bool bullet = false;
  bool fixedRotation = false;

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<Rigidbody2D>& t);
  ~Rigidbody2D() override;

  /// Linear velocity in m/s (zero before the component wakes).
  Vec2 velocity() const;
  void SetVelocity(Vec2 metresPerSecond);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Force mode (N): acts during the next physics step only, dv = f / m * step. Impulse mode
  /// (N s): changes the velocity at once by f / m. Ignored by kinematic and static bodies.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Changes the velocity at once by impulse / mass (N s).
  void AddImpulse(Vec2 impulse);
  /// Torque in N m for the next physics step.
  void AddTorque(float torque);

  /// Switches the body's type now; a body made kinematic stops where it is.
  void SetBodyType(BodyType type);
  /// True: kinematic (moved only by its velocity, untouched by forces); false: dynamic.
  void SetKinematic(bool kinematic);
  /// The body's mass as the simulation uses it, in kg (0 for kinematic and static bodies).
  float simulatedMass() const;

  /// The body's world position in metres and rotation in degrees.
  Vec2 position() const;
  float rotation() const;

  /// A sleeping body is at rest and skipped by the solver until something touches or wakes it.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // --- used by the physics module ------------------------------------------------------------
  b2Body* body() const { return link_.body(); }
  BodyLink& link() { return link_; }
  /// Brings the Box2D body in line with the fields, the object's activation and its pose.
  void Sync();
  /// Sets the body's mass from `mass` again after its fixtures changed.
  void ApplyMass();
  /// The world went away: drop the body without touching it.
  void ForgetBody() { link_.Forget(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Settings {
    BodyType type = BodyType::Dynamic;
    float mass = 1, gravityScale = 1, linearDrag = 0, angularDrag = 0;
    bool bullet = false, fixedRotation = false;
  };
  Settings Wanted() const;
  // True when no field changed since the settings were last applied (the usual case each step).
  bool SettingsApplied() const;
  void ReconcileKinematicFlag();
  void ApplySettings();
  bool ShouldSimulate() const;
  void Release();

  PhysicsSystem* system() const;
  Handle<PhysicsSystem> system_;
  BodyLink link_;
  Settings applied_;
  bool appliedKinematicFlag_ = false;
};

}  // namespace engine
