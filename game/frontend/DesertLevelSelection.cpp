/*
 * Ties the shared level page to kDesertWorld and passes this page's two panels to the base class
 * when the player goes back.
 */
#include "game/frontend/DesertLevelSelection.h"

#include "game/common/Levels.h"

namespace game {

DesertLevelSelection::DesertLevelSelection() : WorldLevelPage(kDesertWorld, true) {}

void DesertLevelSelection::Reflect(engine::TypeBuilder<DesertLevelSelection>& t) {
  ReflectPage(t);
  t.Field("lsPage", &DesertLevelSelection::lsPage);
  t.Field("ModeSelPage", &DesertLevelSelection::ModeSelPage);
  // Scenes bind to this string, so renaming it here would cut those buttons off.
  t.Operation("CheckSnowLevels", &DesertLevelSelection::CheckSnowLevels);
  t.Operation("LsBack", &DesertLevelSelection::LsBack);
}

void DesertLevelSelection::CheckSnowLevels() { DrawLocks(); }

void DesertLevelSelection::LsBack() { BackToWorlds(lsPage.Get(), ModeSelPage.Get()); }

}  // namespace game
