#pragma once
// The stop buzzer: its press halts the level's animators and pendulum arms.
#include "game/gadgets/Buzzer.h"

namespace game {

class BazzarHandlertoStopAnimatioon : public Buzzer {
 public:
  static void Reflect(engine::TypeBuilder<BazzarHandlertoStopAnimatioon>& t);

 protected:
  bool PressedBy(const engine::Object& other) const override;
  void SwitchMachinery() override;
};

}  // namespace game
