#pragma once
// The buttons of the pause page, and the back key in a level. The page is opened by
// GameManager::ShowPausePage, which froze the game's time; every button here starts it again.
// The back key does what the player would reach for on screen: while the level is played it opens
// the pause page as the pause button does, and on the open pause page it resumes. The component
// sits on an object that stays active for the whole level, so it hears the key while the page is
// closed.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PausePage : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<PausePage>& t);

  void Update() override;

  /// Unfreezes, hides the banner and goes to the main menu.
  void HomeClick();
  /// Unfreezes and closes the pause page; the level carries on where it stopped.
  void ResumeClick();
  /// Unfreezes and plays the level being shown again from its start.
  void Retry();
  /// Unfreezes, closes the page and takes the level's next hint step (HintGuide), which shows in
  /// the level at once; the button is only there once the level offers hints (HintOffer).
  void HintClick();
};

}  // namespace game
