#pragma once
// One bubble of an air stream: it leans a little at random when it appears, drifts along its own
// right axis at 2 units a second, and gives the ball that enters it a one-step push to the right.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/gadgets/Heading.h"

namespace game {

class AirEffect : public engine::Component {
 public:
  /// Units per second of game time along the bubble's own right axis.
  static constexpr float kDriftSpeed = 2;
  /// Newtons, world axes, for one physics step.
  static constexpr engine::Vec2 kPush{20, 0};

  static void Reflect(engine::TypeBuilder<AirEffect>& t);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const engine::Trigger2D& trigger) override;

 private:
  Heading heading_;
};

}  // namespace game
