#include "game/gadgets/BazzarHandler.h"

namespace game {

void BazzarHandler::Reflect(engine::TypeBuilder<BazzarHandler>& t) {
  t.Field("playerToSwitch", &BazzarHandler::playerToSwitch);
  t.Field("greenBtn", &BazzarHandler::greenBtn);
  t.Field("orangeBtn", &BazzarHandler::orangeBtn);
  t.Field("indicator", &BazzarHandler::indicator);
  t.Field("otherObjToActivate", &BazzarHandler::otherObjToActivate);
  t.Field("Anim", &BazzarHandler::Anim);
  t.Field("pendul", &BazzarHandler::pendul);
  t.Field("shouldNotSoccer", &BazzarHandler::shouldNotSoccer);
  t.Operation("SwitchCharacter", &BazzarHandler::SwitchCharacter);
}

bool BazzarHandler::PressedBy(const engine::Object& other) const {
  return (other.tag == "SoccerBall" && !shouldNotSoccer) || other.tag == "ButtonOpener";
}

void BazzarHandler::SwitchMachinery() {
  // The flattening sits in the animator loop, so a buzzer with no animators keeps its height;
  // levels were laid out around that.
  for (size_t i = 0; i < Anim.size(); ++i) {
    FlattenCollider();
    if (engine::Animator* animator = Anim[i].Get()) animator->SetEnabled(true);
  }
  SwitchPendulums(true);
  ShowRevealedObjects();
}

}  // namespace game
