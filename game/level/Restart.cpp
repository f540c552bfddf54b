#include "game/level/Restart.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {
namespace {

// Three fingers at once cannot be an aim, so they are free to mean "start over".
constexpr int kRestartTouches = 3;

}  // namespace

void Restart::OnMouseDown() { world().scenes().ReloadScene(); }

void Restart::Update() {
  if (engine::InputSystem::Of(world()).touchCount() >= kRestartTouches)
    world().scenes().ReloadScene();
}

}  // namespace game
