#include "game/frontend/MenuBgSound.h"

#include "engine/core/World.h"

namespace game {

void MenuBgSound::Reflect(engine::TypeBuilder<MenuBgSound>&) {}

void MenuBgSound::Start() { world().DontDestroyOnLoad(object()); }

void MenuBgSound::OnSceneLoaded() {
  // Only level scenes hold a level manager under this name; menus must hold none.
  if (world().Find("GameManager")) world().Destroy(object());
}

}  // namespace game
