#pragma once
// Whether the level's launcher would take a press now. A script's "wait ready", the solver, the
// shot recorder and a replay all time a throw from this moment, so they agree on its frames.
namespace engine {
class World;
}

namespace game {

/// The active launcher is armed with nothing thrown or being thrown, no ball is in play and
/// input is open (past the first level's opening pan, no help page holding it).
bool LauncherReady(const engine::World& world);

}  // namespace game
