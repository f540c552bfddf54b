#include "game/frontend/WorldLevelPage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/common/Stars.h"
#include "game/frontend/LevelCompleteScript.h"
#include "game/frontend/Navigation.h"
#include "game/frontend/PageControls.h"
#include "game/frontend/PageNotice.h"

namespace game {

namespace {
constexpr int kSlides = 2;
}  // namespace

void WorldLevelPage::Start() {
  if (engine::Prefs* prefs = engine::Prefs::Instance()) Progress(*prefs).StartWorldPage(world_);
  DrawLocks();
  DrawStars();
  // The slides stay where the scene put them; only the arrows and dots are set to the first one.
  Count = 0;
  pages::SetShown(NextBtn, true);
  pages::SetShown(PrevBtn, false);
  pages::SetShown(Dot1, true);
  pages::SetShown(Dot2, false);
}

void WorldLevelPage::SelectLevel(int levelNo) {
  engine::Prefs* prefs = engine::Prefs::Instance();
  const int local = levelNo - LevelOffset(world_);
  if (!prefs || !Progress(*prefs).IsWorldLevelOpen(world_, levelNo)) {
    engine::Log::Info("level is locked");
    // The level before opens it: finishing the highest open level opens the next.
    if (local > 1)
      PageNotice::ShowIn(world(), "Finish level " + std::to_string(local - 1) + " to open level " +
                                      std::to_string(local));
  } else if (!navigation::LevelExists(world(), levelNo)) {
    // Open by progress but not built: nothing is stored, so no key walks on with every press.
    PageNotice::ShowIn(world(), navigation::ComingSoonLine(local));
  } else {
    Progress(*prefs).ChooseWorldLevel(world_, levelNo);
    world().scenes().LoadScene(LevelSceneName(levelNo));
  }
  DrawLocks();
}

void WorldLevelPage::NextClick() {
  ++Count;
  engine::Log::Info("COUNT===== " + std::to_string(Count));
  // Only the step from the first slide to the second moves anything: a press past the end (the
  // arrow is hidden there, but a scene may still call it) just counts.
  if (Count == 1) ShowSlide(1);
}

void WorldLevelPage::PrevClick() {
  --Count;
  engine::Log::Info("COUNT===== " + std::to_string(Count));
  if (Count == 0) ShowSlide(0);
}

void WorldLevelPage::DrawLocks() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  const int open = prefs ? Progress(*prefs).LevelCount(world_) : 0;
  if (logsLocks_) {
    engine::Log::Info("unlock" + std::to_string(open));
    engine::Log::Info("lock length " + std::to_string(locks.size()));
  }
  // Lock i covers local level i + 1, and is drawn by the rule a press is judged by. Counts grow
  // past twenty (the next button carries play into the following world); the images stop at
  // the last one.
  for (size_t i = 0; i < locks.size(); ++i) {
    const int level = GlobalLevelNumber(world_, static_cast<int>(i) + 1);
    if (!locks[i] || !prefs || !Progress(*prefs).IsWorldLevelOpen(world_, level)) continue;
    engine::Object& lock = locks[i]->object();
    lock.SetActive(false);
    if (!navigation::LevelExists(world(), level)) pages::ShowLevelComingSoon(lock);
  }
}

void WorldLevelPage::DrawStars() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  for (size_t i = 0; i < locks.size(); ++i) {
    engine::Object* button = locks[i] ? locks[i]->object().transform().parent() : nullptr;
    engine::Object* row = button ? button->FindChild(button->name + "Stars") : nullptr;
    if (!row) continue;
    const int level = GlobalLevelNumber(world_, static_cast<int>(i) + 1);
    const int best = prefs ? BestStars(*prefs, level) : 0;
    row->SetActive(best > 0);
    if (best > 0) ShowStarRow(world(), row, best);
  }
}

void WorldLevelPage::BackKey() { object().SetActive(false); }

void WorldLevelPage::BackToWorlds(engine::Object* levelPage, engine::Object* worldsPage) {
  if (levelPage) levelPage->SetActive(false);
  if (worldsPage) worldsPage->SetActive(true);
}

void WorldLevelPage::ShowSlide(int slide) {
  pages::SlideTo(Set1, pages::SlideX(0, slide));
  pages::SlideTo(Set2, pages::SlideX(1, slide));
  pages::SetShown(NextBtn, slide < kSlides - 1);
  pages::SetShown(PrevBtn, slide > 0);
  pages::SetShown(Dot1, slide == 0);
  pages::SetShown(Dot2, slide == 1);
}

}  // namespace game
