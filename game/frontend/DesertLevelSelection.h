#pragma once
// The Desert world's level page (global levels 41 to 60), a panel beside the world selection.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/frontend/WorldLevelPage.h"

namespace game {

class DesertLevelSelection : public WorldLevelPage {
 public:
  /// This level page's own panel.
  engine::Handle<engine::Object> lsPage;
  /// The world selection panel the back button returns to.
  engine::Handle<engine::Object> ModeSelPage;

  DesertLevelSelection();
  static void Reflect(engine::TypeBuilder<DesertLevelSelection>& t);

  /// Redraws the locks from "Unlock_DesertLevels", logging the count and the number of images.
  /// The Desert page was made from the Snow one and its scenes bind the operation by this name.
  void CheckSnowLevels();
  /// Hides this level page and shows the world selection again.
  void LsBack();
  /// The back key does what the back button does.
  void BackKey() override { LsBack(); }
};

}  // namespace game
