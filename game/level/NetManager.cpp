#include "game/level/NetManager.h"

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/level/BallSoccer.h"
#include "game/level/GameManager.h"

namespace game {

namespace {

// The completion runs on the net, so it carries on after the ball that started it is gone.
void StartCompletion(engine::Component& net, GameManager& level) {
  net.StartSequence(level.LevelCompelete(0));
}

}  // namespace

void NetManager::Reflect(engine::TypeBuilder<NetManager>& t) {
  t.Field("GameM", &NetManager::GameM);
  t.Field("glowEffect", &NetManager::glowEffect);
  t.Operation("GlowForEffect", &NetManager::GlowForEffect);
}

void NetManager::Start() { GameM = world().FindObjectOfType<GameManager>(); }

void NetManager::OnTriggerEnter2D(const engine::Trigger2D& trigger) {
  engine::Object* ball = trigger.other.Get();
  if (!ball || ball->tag != "SoccerBall") return;
  StartSequence(GlowForEffect());
  engine::Log::Info("Level Compelted");
  // The dots go with the first entry only: a ball that bounces out and back in within its last
  // moments must not be taken away or complete the level twice.
  if (auto* launcher = world().FindObjectOfType<BallSoccer>())
    if (!launcher->RemoveTrijectoryPoints()) return;
  world().Destroy(*ball, kBallLinger);
  if (GameManager* level = GameM.Get()) StartCompletion(*this, *level);
}

engine::Task NetManager::GlowForEffect() {
  engine::Handle<engine::Object> glow = glowEffect;
  if (glow) glow->SetActive(true);
  co_await engine::Wait(kGlowSeconds);
  if (glow) glow->SetActive(false);
}

}  // namespace game
