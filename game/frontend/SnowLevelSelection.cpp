/*
 * Sets up the shared level page for kSnowWorld and names its fields and operations for scene data.
 */
#include "game/frontend/SnowLevelSelection.h"

#include "game/common/Levels.h"

namespace game {

SnowLevelSelection::SnowLevelSelection() : WorldLevelPage(kSnowWorld, true) {}

void SnowLevelSelection::Reflect(engine::TypeBuilder<SnowLevelSelection>& t) {
  ReflectPage(t);
  t.Field("lsPage", &SnowLevelSelection::lsPage);
  t.Field("ModeSelPage", &SnowLevelSelection::ModeSelPage);
  t.Operation("CheckSnowLevels", &SnowLevelSelection::CheckSnowLevels);
  t.Operation("LsBack", &SnowLevelSelection::LsBack);
}

void SnowLevelSelection::CheckSnowLevels() { DrawLocks(); }

// The panel being left goes first, the one to return to second; both are object pointers, so a
// swap would still compile.
void SnowLevelSelection::LsBack() { BackToWorlds(lsPage.Get(), ModeSelPage.Get()); }

}  // namespace game
