#pragma once
// The Snow world's level page (global levels 21 to 40), a panel beside the world selection.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/frontend/WorldLevelPage.h"

namespace game {

class SnowLevelSelection : public WorldLevelPage {
 public:
  /// This level page's own panel.
  engine::Handle<engine::Object> lsPage;
  /// The world selection panel the back button returns to.
  engine::Handle<engine::Object> ModeSelPage;

  SnowLevelSelection();
  static void Reflect(engine::TypeBuilder<SnowLevelSelection>& t);

  /// Redraws the locks from "Unlock_SnowLevels", logging the count and the number of images.
  void CheckSnowLevels();
  /// Hides this level page and shows the world selection again.
  void LsBack();
  /// The back key does what the back button does.
  void BackKey() override { LsBack(); }
};

}  // namespace game
