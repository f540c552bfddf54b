#pragma once
// A round collider: `radius` in the object's local units (the larger scale factor applies),
// centred at `offset`.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<CircleCollider2D>& t);

 protected:
  void BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

}  // namespace engine
