#pragma once
// Base of the 2D colliders: the shape of a body. A collider becomes fixtures on the nearest
// Rigidbody2D of its object or an ancestor; without one it is static, on a static body of its
// own object. The object's scale scales the shape, and the object's layer is what query masks
// test. A trigger collider reports entries and does not push back.
//
// The fields may be changed at run time: the fixtures are rebuilt (or their material updated)
// at the next step, or at once through Sync().
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BodyLink.h"

class b2Fixture;
struct b2FixtureDef;
class b2Shape;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

/// Where a collider's object sits in its body's frame: shape points of the object's local space
/// are scaled, rotated (degrees) and moved by it.
struct ShapeFrame {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  Vec2 Map(Vec2 local) const {
    return position + Rotate({local.x * scale.x, local.y * scale.y}, rotation);
  }
  /// The larger of the two scale factors, for round shapes.
  float RadiusScale() const;
  bool operator==(const ShapeFrame&) const = default;
};

/// How the bounce of a contact comes from its two colliders. Box2D takes the larger, so a lively
/// ball bounces the same off every surface; a surface that must deaden a bounce (ice, sand)
/// asks for the smaller instead.
enum class BounceCombine { Maximum, Minimum };
inline constexpr std::array<EnumName<BounceCombine>, 2> kBounceCombineNames{
    {{"Maximum", BounceCombine::Maximum}, {"Minimum", BounceCombine::Minimum}}};
template <>
struct FieldTraits<BounceCombine> : NamedEnumTraits<BounceCombine, kBounceCombineNames> {};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;  // restitution, 0..1
  float density = 1;     // kg/m^2; only matters for bodies whose mass comes from density
  /// Minimum on either collider of a contact makes the contact bounce with the smaller bounciness.
  BounceCombine bounceCombine = BounceCombine::Maximum;
  Vec2 offset;  // of the shape's centre, in the object's local space

  /// Declares the fields every collider shares.
  template <class T>
  static void ReflectCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("friction", &Collider2D::friction);
    t.Field("bounciness", &Collider2D::bounciness);
    t.Field("density", &Collider2D::density);
    t.Field("bounceCombine", &Collider2D::bounceCombine);
    t.Field("offset", &Collider2D::offset);
  }

  Collider2D();
  ~Collider2D() override;

  /// The body the collider is part of; nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  /// True when the world point lies inside the collider as the simulation sees it now.
  bool OverlapPoint(Vec2 worldPoint) const;

  /// Unique in the process; names the collider in ignored pairs.
  uint64_t id() const { return id_; }
  /// The collider that made a fixture; nullptr for fixtures made elsewhere.
  static Collider2D* Of(const b2Fixture* fixture);

  /// Brings the fixtures in line with the fields, the transform and the body they belong on now
  /// (done before every step anyway).
  void Sync();

  // --- used by the physics module ------------------------------------------------------------
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  /// Box2D is destroying the fixture along with its body.
  void ForgetFixture(b2Fixture* fixture);
  /// The world went away: drop fixtures and bodies without touching them.
  void ForgetBodies();
  /// The static body of a collider without a Rigidbody2D (empty otherwise).
  BodyLink& ownBody() { return ownBody_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Adds the collider's fixtures to the body; shape points go through `frame`.
  virtual void BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) = 0;
  /// True when the shape fields differ from those of the last build.
  virtual bool ShapeChanged() const = 0;
  /// Remembers the shape fields of this build.
  virtual void RememberShape() = 0;
  /// Adds one fixture of this collider.
  void AddFixture(b2Body& body, const b2FixtureDef& def, const b2Shape& shape);

 private:
  struct Material {
    bool isTrigger = false;
    float friction = 0, bounciness = 0, density = 0;
    bool operator==(const Material&) const = default;
  };
  // Clamped: Box2D mixes friction with a square root and mass from density.
  Material CurrentMaterial() const;
  bool ShouldSimulate() const;
  // FindRigidbody's answer, kept while it cannot have changed.
  Rigidbody2D* NearestRigidbody(PhysicsSystem& physics);
  bool FoundPathUnchanged() const;
  b2Body* TargetBody(Rigidbody2D* rb);
  bool NeedsRebuild(Rigidbody2D* rb, b2Body* target, const ShapeFrame& frame) const;
  void Rebuild(Rigidbody2D* rb, b2Body* target, const ShapeFrame& frame);
  void UpdateMaterial();
  void ReleaseFixtures();
  void Release();
  ShapeFrame FrameIn(const Object& bodyObject) const;
  PhysicsSystem* system() const;

  Handle<PhysicsSystem> system_;
  uint64_t id_;
  BodyLink ownBody_;  // the static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  b2Body* builtOn_ = nullptr;
  Handle<Rigidbody2D> builtRb_;
  bool builtOnRb_ = false;
  ShapeFrame builtFrame_;
  Vec2 builtOffset_;
  Material builtMaterial_;
  // The body found last time and how: on the object itself (then it stays the answer for as long
  // as it lives), or after walking the ancestors in foundPath_ (then it stays the answer while
  // those ancestors and the set of bodies are the same).
  Handle<Rigidbody2D> foundRb_;
  bool foundOnSelf_ = false;
  uint64_t foundGeneration_ = UINT64_MAX;
  std::vector<const Object*> foundPath_;
  // A shape too big to weigh is left out of the simulation and said so once, not every step.
  bool toldTooBig_ = false;
};

}  // namespace engine
