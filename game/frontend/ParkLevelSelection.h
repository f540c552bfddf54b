#pragma once
// The Park world's level page (global levels 1 to 20). Its back button does nothing: the scene
// leads the player out through the world selection.
#include "engine/core/TypeRegistry.h"
#include "game/frontend/WorldLevelPage.h"

namespace game {

class ParkLevelSelection : public WorldLevelPage {
 public:
  ParkLevelSelection();
  static void Reflect(engine::TypeBuilder<ParkLevelSelection>& t);

  /// Redraws the locks from "Unlock_ParkLevels".
  void CheckParkLevels();
  /// Bound in the scene, kept harmless on purpose.
  void LsBack();
};

}  // namespace game
