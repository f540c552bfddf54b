#include "game/level/PausePage.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/level/GameManager.h"

namespace game {

void PausePage::Reflect(engine::TypeBuilder<PausePage>& t) {
  t.Operation("HomeClick", &PausePage::HomeClick);
  t.Operation("ResumeClick", &PausePage::ResumeClick);
  t.Operation("Retry", &PausePage::Retry);
}

void PausePage::HomeClick() {
  world().time().SetTimeScale(1);
  if (AdController* ads = AdController::Present()) ads->HideBannerAd();
  world().scenes().LoadScene(scenes::kMenuScene);
}

void PausePage::ResumeClick() {
  world().time().SetTimeScale(1);
  GameManager* level = GameManager::Instance.Get();
  if (level && level->PausePage) level->PausePage->SetActive(false);
}

void PausePage::Retry() {
  world().time().SetTimeScale(1);
  // Without a world in "SelectMode" there is no level to reload: the game just runs on behind
  // the open page.
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs) return;
  if (std::optional<int> level = Progress(*prefs).PlayedLevel())
    world().scenes().LoadScene(LevelSceneName(*level));
}

}  // namespace game
