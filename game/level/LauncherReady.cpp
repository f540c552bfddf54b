#include "game/level/LauncherReady.h"

#include "engine/core/World.h"
#include "game/level/BallSoccer.h"
#include "game/level/CameraManager.h"
#include "game/level/GameManager.h"

namespace game {

bool LauncherReady(const engine::World& world) {
  if (GameManager::globalStop || !CameraManager::isStart) return false;
  const BallSoccer* launcher = world.FindObjectOfType<BallSoccer>();
  if (!launcher) return false;
  // A ball that exists at all belongs to a throw under way: kicked and not yet launched, in
  // flight, or waiting for its clean-up.
  return launcher->startGame && !launcher->isPressed && !launcher->isBallThrown &&
         !launcher->ball && world.FindWithTag("SoccerBall") == nullptr;
}

}  // namespace game
