#pragma once
// Plays the object's built-in clip when the object starts (a character's idle loop, say).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class StartAnimator : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<StartAnimator>& t);

  void Start() override;

 private:
  // Hands over from the clip to the state machine a second later. Nothing starts it today; it
  // is kept for characters that should idle before their state machine takes over.
  engine::Task startItNow();
};

}  // namespace game
