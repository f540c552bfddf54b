/*
 * Answers questions about a running level by looking its objects up again on every call, so no
 * pointer is kept here across frames or scene changes. A missing object gives an empty optional,
 * nullptr or a default. The score alone comes from the shared Prefs instance, not from a world
 * passed in.
 */
#include "app/SolverLevel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/level/BallSoccer.h"
#include "game/level/CameraManager.h"
#include "game/level/GameManager.h"
#include "game/level/LauncherReady.h"
#include "game/level/NetManager.h"

namespace app {

bool LauncherAcceptsInput(engine::World& world) { return game::LauncherReady(world); }

bool LevelWon(const engine::World& world) {
  // The net makes the cheer the moment the ball goes in, once per level.
  return world.Find("Goal(Clone)") != nullptr;
}

std::optional<int> ThrowsLeft(const engine::World& world) {
  const game::GameManager* level = world.FindObjectOfType<game::GameManager>();
  if (!level) return std::nullopt;
  return level->noOfBallToThrough;
}

int LevelScore() {
  engine::Prefs* store = engine::Prefs::Instance();
  // Without a store the result is 0, which a caller cannot tell from a stored score of 0.
  return store ? store->GetInt(game::keys::kScore) : 0;
}

const engine::Object* ActiveLauncher(const engine::World& world) {
  const game::BallSoccer* launcher = world.FindObjectOfType<game::BallSoccer>();
  return launcher ? &launcher->object() : nullptr;
}

const engine::Object* BallInPlay(const engine::World& world) {
  return world.FindWithTag("SoccerBall");
}

bool LauncherFacesRight(const engine::World& world) {
  const game::BallSoccer* launcher = world.FindObjectOfType<game::BallSoccer>();
  // Direction is read from the second figure alone: showing means left, hidden means right. No
  // launcher or no second figure gives true, matching the default of ThrowOutcome::facesRight.
  if (!launcher || !launcher->MyPlayerObj2) return true;
  return !launcher->MyPlayerObj2->activeInHierarchy();
}

std::optional<engine::Vec2> GoalPosition(const engine::World& world) {
  const game::NetManager* net = world.FindObjectOfType<game::NetManager>();
  if (!net) return std::nullopt;
  return net->object().transform().position().xy();
}

}  // namespace app
