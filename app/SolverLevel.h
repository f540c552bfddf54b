#pragma once
// What the solver, and a script's "wait ready", read of a running level: whether the launcher
// would take a press now, and how the level stands (won, throws left, score, where the ball and
// the goal are). Read-only: nothing here changes the game.
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace app {

/// The launcher would take a press now: the game's own answer (game::LauncherReady).
bool LauncherAcceptsInput(engine::World& world);

/// The ball has entered the goal net: the level is complete.
bool LevelWon(const engine::World& world);
/// Throws the level has left; nothing when the scene has no level bookkeeping.
std::optional<int> ThrowsLeft(const engine::World& world);
/// The level's points so far (the stored "Score").
int LevelScore();
/// The object of the active launcher, nullptr when none is active.
const engine::Object* ActiveLauncher(const engine::World& world);
/// The ball in play, nullptr when none is.
const engine::Object* BallInPlay(const engine::World& world);
/// The active launcher shows the figure for shots toward increasing x (or has no figures).
bool LauncherFacesRight(const engine::World& world);
/// Where the goal net's trigger sits; nothing when the level has none.
std::optional<engine::Vec2> GoalPosition(const engine::World& world);

}  // namespace app
