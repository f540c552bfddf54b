#include "game/level/Restart.h"

#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {
namespace {

// Three fingers at once cannot be an aim, so they are free to mean "start over".
constexpr int kRestartTouches = 3;

// Set by a three-finger restart until those fingers lift. The reloaded level has a fresh Restart
// that sees the same fingers still down on its first frame: without this it would reload again,
// every frame, for as long as the hand stays on the screen.
bool fingersStillDown = false;

const bool kResetRegistered = [] {
  engine::StaticState::OnReset([] { fingersStillDown = false; });
  return true;
}();

}  // namespace

void Restart::OnMouseDown() { world().scenes().ReloadScene(); }

void Restart::Update() {
  const bool threeFingers = engine::InputSystem::Of(world()).touchCount() >= kRestartTouches;
  if (!threeFingers) {
    fingersStillDown = false;
    return;
  }
  if (fingersStillDown) return;
  fingersStillDown = true;
  world().scenes().ReloadScene();
}

}  // namespace game
