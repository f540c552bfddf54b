#include "game/gadgets/AreaBlocker.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/BallSoccer.h"
#include "game/level/CameraManager.h"
#include "game/level/SoccerBallMan.h"

namespace game {

void AreaBlocker::Reflect(engine::TypeBuilder<AreaBlocker>&) {}

void AreaBlocker::Start() {
  // The designer sees the area in the editor; the player never does.
  if (auto* sprite = object().GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

void AreaBlocker::OnTriggerEnter2D(const engine::Trigger2D& trigger) {
  engine::Object* ball = trigger.other.Get();
  if (!ball || ball->tag != "SoccerBall") return;
  if (auto* man = ball->GetComponent<SoccerBallMan>()) {
    if (BallSoccer* launcher = man->currentBallPoint.Get()) {
      std::erase_if(pending_, [&](const PendingReArm& p) {
        return !world().scheduler().IsRunning(p.sequence);
      });
      pending_.push_back({StartSequence(launcher->ResetToThroughAgain()), launcher});
    }
  }
  engine::Log::Info("Its Collided");
  if (engine::Object* camera = world().FindWithTag("MainCamera"))
    if (auto* follow = camera->GetComponent<CameraManager>()) follow->FollowPlayer();
  world().Destroy(*ball);
}

void AreaBlocker::OnDisable() {
  // A component merely switched off keeps its sequences; only a hidden or dying object drops them.
  if (!object().activeInHierarchy() || object().destroyed()) HandOverReArms();
}

void AreaBlocker::OnDestroy() { HandOverReArms(); }

void AreaBlocker::HandOverReArms() {
  // Dropping the re-arm with the area would leave a launcher whose ball is gone and whose
  // clean-up timer finds nothing to clean: it would neither throw again nor fail the level.
  // The launcher runs the re-arm itself instead, so the throw is still spent exactly once.
  std::vector<PendingReArm> pending;
  pending.swap(pending_);
  for (const PendingReArm& p : pending) {
    if (!world().scheduler().IsRunning(p.sequence)) continue;  // already re-armed
    world().scheduler().Stop(p.sequence);
    BallSoccer* launcher = p.launcher.Get();
    if (!launcher || launcher->object().destroyed()) continue;
    if (!launcher->object().activeInHierarchy()) continue;  // its sequences would be dropped
    launcher->StartSequence(launcher->ResetToThroughAgain());
  }
}

}  // namespace game
