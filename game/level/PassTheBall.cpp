#include "game/level/PassTheBall.h"

#include "engine/core/Log.h"
#include "game/level/BallSoccer.h"

namespace game {

void PassTheBall::Reflect(engine::TypeBuilder<PassTheBall>& t) {
  t.Field("ObjToPass", &PassTheBall::ObjToPass);
  t.Operation("PassTheBallToOtherPlayer", &PassTheBall::PassTheBallToOtherPlayer);
}

void PassTheBall::PassTheBallToOtherPlayer() {
  engine::Object* receiver = ObjToPass.Get();
  if (!receiver) {
    // Switching off the thrower with nobody to take over would leave the level without a launcher.
    engine::Log::Warning("PassTheBall: " + object().name + " has no launch point to pass to");
    return;
  }
  // Switching this launch point off drops its launcher's pending launch, clean-up and re-arm:
  // that is what makes a pass cost no throw.
  object().SetActive(false);
  receiver->SetActive(true);
  if (auto* launcher = receiver->GetComponent<BallSoccer>()) {
    launcher->ResetToThrough();
    launcher->SwitchToPos();
  }
}

}  // namespace game
