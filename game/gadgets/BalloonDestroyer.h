#pragma once
// A balloon that bursts (goes at once) when it touches anything tagged "swords"; the ball only
// bounces off it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BalloonDestroyer : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<BalloonDestroyer>& t);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
