/*
 * Ties the shared WorldLevelPage behaviour to kParkWorld and gives scene data named operations for
 * redrawing the locks and for going back.
 */
#include "game/frontend/ParkLevelSelection.h"

#include "game/common/Levels.h"

namespace game {

ParkLevelSelection::ParkLevelSelection() : WorldLevelPage(kParkWorld, false) {}

void ParkLevelSelection::Reflect(engine::TypeBuilder<ParkLevelSelection>& t) {
  ReflectPage(t);
  t.Operation("CheckParkLevels", &ParkLevelSelection::CheckParkLevels);
  t.Operation("LsBack", &ParkLevelSelection::LsBack);
}

void ParkLevelSelection::CheckParkLevels() { DrawLocks(); }

void ParkLevelSelection::LsBack() {}

}  // namespace game
