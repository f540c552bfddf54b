#pragma once
// An open chain of line segments through `points` (object's local space, plus `offset`),
// solid from both sides: ground lines, ramps, walls.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<EdgeCollider2D>& t);

 protected:
  void BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vec2> builtPoints_;
};

}  // namespace engine
