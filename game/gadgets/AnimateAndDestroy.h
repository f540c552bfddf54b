#pragma once
// A block that vanishes when the ball hits it: its picture goes at once, its body a moment later
// (so the ball still bounces off it), and the pieces it hid take its place.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AnimateAndDestroy : public engine::Component {
 public:
  /// Shown when the ball hits; unset or already destroyed entries are skipped.
  std::vector<engine::Handle<engine::Object>> animatedObj;

  /// Seconds the invisible block keeps its collider before it goes.
  static constexpr double kLinger = 0.25;

  static void Reflect(engine::TypeBuilder<AnimateAndDestroy>& t);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
