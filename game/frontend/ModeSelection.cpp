#include "game/frontend/ModeSelection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/common/Stars.h"
#include "game/frontend/Navigation.h"
#include "game/frontend/PageControls.h"
#include "game/frontend/PageNotice.h"
#include "game/frontend/WorldLevelPage.h"

namespace game {

namespace {

// What a player is told when a world is still shut: the rule that opens it, in their terms.
std::string WhatOpens(int world) {
  const WorldInfo* before = FindWorld(world - 1);
  const WorldInfo* info = FindWorld(world);
  if (!before || !info) return {};
  return "Open all " + std::to_string(kLevelsPerWorld) + " " + std::string(before->name) +
         " levels to reach " + std::string(info->name);
}

}  // namespace

void ModeSelection::Reflect(engine::TypeBuilder<ModeSelection>& t) {
  t.Field("ParkLevelsPage", &ModeSelection::ParkLevelsPage);
  t.Field("SnowLevelsPage", &ModeSelection::SnowLevelsPage);
  t.Field("DesertLevelsPage", &ModeSelection::DesertLevelsPage);
  t.Field("locksModes", &ModeSelection::locksModes);
  t.Operation("SelectMode", &ModeSelection::SelectMode);
  t.Operation("CheckModes", &ModeSelection::CheckModes);
}

bool ModeSelection::WorldOpens(int world) {
  // A world counts as open only when choosing it opens its page: "UnlockModes" alone can run
  // ahead of the level counts (a hand-edited 9), and a lock hidden over a world that then opens
  // nothing would be a dead end. The page draws and accepts by the same rule.
  engine::Prefs* prefs = engine::Prefs::Instance();
  return prefs && Progress(*prefs).IsWorldOpen(world);
}

void ModeSelection::Awake() {
  if (engine::Prefs* prefs = engine::Prefs::Instance()) Progress(*prefs).CreateWorldSelection();
  CheckModes();
}

void ModeSelection::Start() {
  pages::SetShown(ParkLevelsPage, false);
  pages::SetShown(SnowLevelsPage, false);
  pages::SetShown(DesertLevelsPage, false);
  // Arriving from a level that is not built yet: straight back to the level page of the world
  // being played, saying why, with nothing stored.
  if (std::optional<navigation::WorldPageVisit> visit = navigation::TakeWorldPageVisit()) {
    if (WorldOpens(visit->world)) pages::SetShown(PageOf(visit->world), true);
    PageNotice::ShowIn(world(), visit->notice);
  }
}

void ModeSelection::SelectMode(int ModeNo) {
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs || !WorldOpens(ModeNo)) {
    engine::Log::Info("Mode  is locked");
    if (std::string why = WhatOpens(ModeNo); !why.empty()) PageNotice::ShowIn(world(), why);
  } else {
    Progress(*prefs).ChooseWorld(ModeNo);
    pages::SetShown(PageOf(ModeNo), true);
    if (!navigation::WorldHasLevels(world(), ModeNo))
      PageNotice::ShowIn(world(), std::string(WorldName(ModeNo)) + " levels are coming soon");
  }
  CheckModes();
}

void ModeSelection::CheckModes() {
  // Locks are drawn by the very rule a press is judged by, so a world never looks open and then
  // refuses the press, nor the other way round. An open world with no level built yet says so.
  for (size_t i = 0; i < locksModes.size(); ++i) {
    const int worldNo = static_cast<int>(i) + 1;
    if (!locksModes[i] || !WorldOpens(worldNo)) continue;
    engine::Object& lock = locksModes[i]->object();
    lock.SetActive(false);
    if (!navigation::WorldHasLevels(world(), worldNo)) pages::ShowWorldComingSoon(lock);
  }
  DrawWorldStars();
}

void ModeSelection::DrawWorldStars() {
  // Each world's card, the parent of its lock, says how many of its 60 stars are won: the sum of
  // its levels' best wins, so replaying a level for a third star is worth it.
  const engine::Prefs* prefs = engine::Prefs::Instance();
  for (size_t i = 0; i < locksModes.size(); ++i) {
    const int worldNo = static_cast<int>(i) + 1;
    engine::Object* card = locksModes[i] ? locksModes[i]->object().transform().parent() : nullptr;
    engine::Object* row =
        card ? card->FindChild(std::string(WorldName(worldNo)) + "Stars/Count") : nullptr;
    engine::Text* count = row ? row->GetComponent<engine::Text>() : nullptr;
    if (!count) continue;
    const int stars = prefs ? WorldStars(*prefs, worldNo) : 0;
    count->text = std::to_string(stars) + "/" + std::to_string(kStarsPerWorld);
  }
}

bool ModeSelection::CloseShownWorldPage() {
  // The pages lie over one another in world order; the one drawn last is the one in front.
  for (int worldNo : {kDesertWorld, kSnowWorld, kParkWorld}) {
    engine::Object* page = PageOf(worldNo).Get();
    if (!page || !page->activeInHierarchy()) continue;
    if (auto* levels = page->GetComponent<WorldLevelPage>())
      levels->BackKey();
    else
      page->SetActive(false);
    return true;
  }
  return false;
}

const engine::Handle<engine::Object>& ModeSelection::PageOf(int world) const {
  static const engine::Handle<engine::Object> none;
  switch (world) {
    case kParkWorld:
      return ParkLevelsPage;
    case kSnowWorld:
      return SnowLevelsPage;
    case kDesertWorld:
      return DesertLevelsPage;
    default:
      return none;
  }
}

}  // namespace game
