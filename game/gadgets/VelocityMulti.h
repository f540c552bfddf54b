#pragma once
// Bumpers and slow pads: the ball that hits one leaves with its speed multiplied by
// 2 x slowDownSpeed (twice as fast by default; a factor under 0.5 slows it, 0 stops it dead).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class VelocityMulti : public engine::Component {
 public:
  float slowDownSpeed = 1;

  static void Reflect(engine::TypeBuilder<VelocityMulti>& t);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
