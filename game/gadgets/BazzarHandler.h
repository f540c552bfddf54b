#pragma once
// The start buzzer: its press sets the level's animators and pendulum arms going.
#include "game/gadgets/Buzzer.h"

namespace game {

class BazzarHandler : public Buzzer {
 public:
  /// True: the ball rolls over it unnoticed; only "ButtonOpener" objects press it.
  bool shouldNotSoccer = false;

  static void Reflect(engine::TypeBuilder<BazzarHandler>& t);

 protected:
  bool PressedBy(const engine::Object& other) const override;
  void SwitchMachinery() override;
};

}  // namespace game
