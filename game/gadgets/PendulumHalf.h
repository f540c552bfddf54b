#pragma once
// A swinging or turning arm: turns by `speed` degrees a second about its own axis. With
// isHalfRot the direction flips every waitFor seconds, so the arm swings between its starting
// angle and that angle plus speed x waitFor. The stop buzzer disables it: a disabled arm stands
// still, but its swing clock keeps flipping, so when it is switched on again it may go either way.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PendulumHalf : public engine::Component {
 public:
  bool isHalfRot = false;
  float waitFor = 0;  // seconds of one swing leg
  float speed = 20;   // degrees per second; the sign is the direction

  static void Reflect(engine::TypeBuilder<PendulumHalf>& t);
  void Start() override;
  void Update() override;

 private:
  engine::Task MinusMultipler();
};

}  // namespace game
