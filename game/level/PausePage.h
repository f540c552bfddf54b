#pragma once
// The three buttons of the pause page. The page is opened by GameManager::ShowPausePage, which
// froze the game's time; every button here starts it again.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PausePage : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<PausePage>& t);

  /// Unfreezes, hides the banner and goes to the main menu.
  void HomeClick();
  /// Unfreezes and closes the pause page; the level carries on where it stopped.
  void ResumeClick();
  /// Unfreezes and reloads the level being played (by the world's stored selection).
  void Retry();
};

}  // namespace game
