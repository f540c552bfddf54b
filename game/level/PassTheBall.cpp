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
    // The ball reached a teammate whose rig names no launch point, and it is gone with the
    // pass. Switching this launch point off would leave the level without a launcher, and
    // leaving it as it is would keep it waiting for a ball that no longer exists: it takes the
    // ball back, ready to throw again, as a pass to a teammate would have been (no throw spent).
    engine::Log::Warning("PassTheBall: the figure the ball reached names no launch point; " +
                         object().name + " throws again");
    if (auto* launcher = object().GetComponent<BallSoccer>()) launcher->ResetToThrough();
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
