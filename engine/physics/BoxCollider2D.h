#pragma once
// A rectangular collider: `size` in the object's local units, centred at `offset`, turned with
// the object.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

  /// Declares the fields that scene data sets, by their names.
  static void Reflect(TypeBuilder<BoxCollider2D>& t);

  /// Changes the size (local units) and rebuilds the shape at once.
  void SetSize(Vec2 newSize);

 protected:
  void BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return size != builtSize_; }
  void RememberShape() override { builtSize_ = size; }

 private:
  Vec2 builtSize_;
};

}  // namespace engine
