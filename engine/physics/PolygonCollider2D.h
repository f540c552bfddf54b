#pragma once
// A collider of any simple outline: `points` in the object's local space (plus `offset`), in
// either winding. Concave or long outlines are split into convex pieces.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  void AddConvex(b2Body& body, const b2FixtureDef& def, const Vec2* corners, int count);
  std::vector<Vec2> builtPoints_;
};

}  // namespace engine
