#include "game/level/PausePage.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/ads/AdController.h"
#include "game/common/Levels.h"
#include "game/level/AssistsPage.h"
#include "game/level/GameManager.h"
#include "game/level/HintGuide.h"

namespace game {

void PausePage::Reflect(engine::TypeBuilder<PausePage>& t) {
  t.Operation("HomeClick", &PausePage::HomeClick);
  t.Operation("ResumeClick", &PausePage::ResumeClick);
  t.Operation("Retry", &PausePage::Retry);
  t.Operation("HintClick", &PausePage::HintClick);
}

void PausePage::Update() {
  if (!engine::InputSystem::Of(world()).backPressed()) return;
  // The settings page opened from here closes on the back key itself; the level stays paused.
  if (AssistsPage::HasBackKey(world())) return;
  GameManager* level = GameManager::Instance.Get();
  if (!level) return;
  if (level->PausePage && level->PausePage->activeInHierarchy()) {
    ResumeClick();
    return;
  }
  // The pause button is hidden once the level is over (a result page is up): the back key then
  // belongs to that page, not to a pause.
  if (level->pauseBtn && level->pauseBtn->activeInHierarchy()) level->ShowPausePage();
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
  // The level on the screen is the one to play again. The stored selection says which level the
  // world pages would open; it may name no world (a run started straight in a level) or another
  // level than this one, and neither may leave the player behind an open pause page or move them
  // elsewhere.
  world().scenes().ReloadScene();
}

void PausePage::HintClick() {
  HintGuide* guide = world().FindObjectOfType<HintGuide>();
  ResumeClick();
  if (guide) guide->TakeNextStep();
}

}  // namespace game
