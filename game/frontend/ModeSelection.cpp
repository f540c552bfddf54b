#include "game/frontend/ModeSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/frontend/PageControls.h"

namespace game {

void ModeSelection::Reflect(engine::TypeBuilder<ModeSelection>& t) {
  t.Field("ParkLevelsPage", &ModeSelection::ParkLevelsPage);
  t.Field("SnowLevelsPage", &ModeSelection::SnowLevelsPage);
  t.Field("DesertLevelsPage", &ModeSelection::DesertLevelsPage);
  t.Field("locksModes", &ModeSelection::locksModes);
  t.Operation("SelectMode", &ModeSelection::SelectMode);
  t.Operation("CheckModes", &ModeSelection::CheckModes);
}

void ModeSelection::Awake() {
  if (engine::Prefs* prefs = engine::Prefs::Instance()) Progress(*prefs).CreateWorldSelection();
  CheckModes();
}

void ModeSelection::Start() {
  pages::SetShown(ParkLevelsPage, false);
  pages::SetShown(SnowLevelsPage, false);
  pages::SetShown(DesertLevelsPage, false);
}

void ModeSelection::SelectMode(int ModeNo) {
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs || !Progress(*prefs).ChooseWorld(ModeNo)) {
    engine::Log::Info("Mode  is locked");
  } else if (Progress(*prefs).IsWorldPageShown(ModeNo)) {
    const engine::Handle<engine::Object>* page = ModeNo == kParkWorld   ? &ParkLevelsPage
                                                 : ModeNo == kSnowWorld ? &SnowLevelsPage
                                                                        : &DesertLevelsPage;
    pages::SetShown(*page, true);
  }
  CheckModes();
}

void ModeSelection::CheckModes() {
  const int open =
      engine::Prefs::Instance() ? Progress(*engine::Prefs::Instance()).OpenWorldCount() : 0;
  const int hidden = std::min(open, static_cast<int>(locksModes.size()));
  for (int i = 0; i < hidden; ++i)
    if (locksModes[i]) locksModes[i]->object().SetActive(false);
}

}  // namespace game
