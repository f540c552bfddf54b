/*
 * Fills in the two steps Buzzer leaves to its subclasses: which contacts count as a press, and
 * what the press does once the delay is over. Buzzer runs the second at most once, so nothing here
 * has to cope with a repeated press.
 */
#include "game/gadgets/BazzarHandlertoStopAnimatioon.h"

namespace game {

void BazzarHandlertoStopAnimatioon::Reflect(engine::TypeBuilder<BazzarHandlertoStopAnimatioon>& t) {
  t.Field("playerToSwitch", &BazzarHandlertoStopAnimatioon::playerToSwitch);
  t.Field("greenBtn", &BazzarHandlertoStopAnimatioon::greenBtn);
  t.Field("orangeBtn", &BazzarHandlertoStopAnimatioon::orangeBtn);
  t.Field("indicator", &BazzarHandlertoStopAnimatioon::indicator);
  t.Field("otherObjToActivate", &BazzarHandlertoStopAnimatioon::otherObjToActivate);
  t.Field("Anim", &BazzarHandlertoStopAnimatioon::Anim);
  t.Field("pendul", &BazzarHandlertoStopAnimatioon::pendul);
  t.Operation("SwitchCharacter", &BazzarHandlertoStopAnimatioon::SwitchCharacter);
}

bool BazzarHandlertoStopAnimatioon::PressedBy(const engine::Object& other) const {
  return other.tag == "SoccerBall" || other.tag == "ButtonOpener";
}

void BazzarHandlertoStopAnimatioon::SwitchMachinery() {
  for (size_t i = 0; i < Anim.size(); ++i)
    if (engine::Animator* animator = Anim[i].Get()) animator->SetEnabled(false);
  SwitchPendulums(false);
  ShowRevealedObjects();
  // Outside the animator loop, unlike in the start buzzer, so this button goes down even when Anim
  // is empty.
  FlattenCollider();
}

}  // namespace game
