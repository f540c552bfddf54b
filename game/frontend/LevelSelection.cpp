/*
 * Runs a level page whose levels sit on four sliding sets with one shared lock list. Start sets up
 * the saved progress, staggers the entrances, hides the locks of open levels and puts the controls
 * in the state of the first slide. The arrow handlers then change Count and pass it to ShowSlide,
 * which works out positions, dots and arrows from that one number. A level press asks Progress
 * whether the level may be played before any scene is loaded.
 */
#include "game/frontend/LevelSelection.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/frontend/MenuMusic.h"
#include "game/frontend/PageControls.h"

namespace game {

namespace {
// Sizes the arrays in ShowSlide and bounds both arrow handlers, so it has to change together with
// the Set and Dot fields.
constexpr int kSlides = 4;
}  // namespace

void LevelSelection::Reflect(engine::TypeBuilder<LevelSelection>& t) {
  t.Field("title", &LevelSelection::title);
  t.Field("BackBtn", &LevelSelection::BackBtn);
  t.Field("Set1", &LevelSelection::Set1);
  t.Field("Set2", &LevelSelection::Set2);
  t.Field("Set3", &LevelSelection::Set3);
  t.Field("Set4", &LevelSelection::Set4);
  t.Field("Count", &LevelSelection::Count);
  t.Field("NextBtn", &LevelSelection::NextBtn);
  t.Field("PrevBtn", &LevelSelection::PrevBtn);
  t.Field("Dot1", &LevelSelection::Dot1);
  t.Field("Dot2", &LevelSelection::Dot2);
  t.Field("Dot3", &LevelSelection::Dot3);
  t.Field("Dot4", &LevelSelection::Dot4);
  t.Field("locks", &LevelSelection::locks);
  t.Operation("SelectLevel", &LevelSelection::SelectLevel);
  t.Operation("NextClick", &LevelSelection::NextClick);
  t.Operation("PrevClick", &LevelSelection::PrevClick);
  t.Operation("LsBack", &LevelSelection::LsBack);
  t.Operation("CheckLevels", &LevelSelection::CheckLevels);
  t.Operation("RePositionIT", &LevelSelection::RePositionIT);
}

void LevelSelection::Awake() { RePositionIT(); }

void LevelSelection::RePositionIT() { MenuMusic::RePositionIT(world()); }

void LevelSelection::Start() {
  if (engine::Prefs* prefs = engine::Prefs::Instance()) Progress(*prefs).StartSingleListPage();
  // The heading, then the slides one after another, then the way back.
  pages::GrowIn(title, 0.2);
  pages::GrowIn(Set1, 0.4);
  pages::GrowIn(Set2, 0.6);
  pages::GrowIn(Set3, 0.8);
  pages::GrowIn(Set4, 1.0);
  pages::GrowIn(BackBtn, 1.2);
  CheckLevels();
  Count = 0;
  // The same arrows and dots ShowSlide(0) would give, set here without starting its slide moves.
  pages::SetShown(NextBtn, true);
  pages::SetShown(PrevBtn, false);
  pages::SetShown(Dot1, true);
  pages::SetShown(Dot2, false);
  pages::SetShown(Dot3, false);
  pages::SetShown(Dot4, false);
}

void LevelSelection::SelectLevel(int level) {
  engine::Prefs* prefs = engine::Prefs::Instance();
  // With no preferences the test stops before Progress is used, and the level counts as locked.
  if (!prefs || !Progress(*prefs).ChooseSingleListLevel(level)) {
    engine::Log::Info("level is locked");
    CheckLevels();
    return;
  }
  world().scenes().LoadScene(LevelSceneName(level));
  CheckLevels();
}

void LevelSelection::NextClick() {
  ++Count;
  engine::Log::Info("COUNT===== " + std::to_string(Count));
  // Count has already moved, so going forward can only arrive at slides 1 to 3.
  if (Count >= 1 && Count <= kSlides - 1) ShowSlide(Count);
}

void LevelSelection::PrevClick() {
  --Count;
  engine::Log::Info("COUNT===== " + std::to_string(Count));
  if (Count >= 0 && Count <= kSlides - 2) ShowSlide(Count);
}

void LevelSelection::Update() {
  if (engine::InputSystem::Of(world()).backPressed()) LsBack();
}

void LevelSelection::LsBack() { world().scenes().LoadScene(scenes::kMenuScene); }

void LevelSelection::CheckLevels() {
  const int open =
      engine::Prefs::Instance() ? engine::Prefs::Instance()->GetInt(keys::kUnlockLevels) : 0;
  // With 3 levels open, elements 0 to 2 go, the locks of levels 1 to 3. A count beyond the list is
  // cut to its size, and zero hides nothing. Locks are only ever hidden here, so the scene has to
  // start with them shown.
  const int hidden = std::min(open, static_cast<int>(locks.size()));
  for (int i = 0; i < hidden; ++i)
    if (locks[i]) locks[i]->object().SetActive(false);
}

void LevelSelection::ShowSlide(int slide) {
  const engine::Handle<engine::Object>* sets[kSlides] = {&Set1, &Set2, &Set3, &Set4};
  const engine::Handle<engine::Object>* dots[kSlides] = {&Dot1, &Dot2, &Dot3, &Dot4};
  // Every slide of one press moves together.
  for (int k = 0; k < kSlides; ++k) {
    pages::SlideTo(*sets[k], pages::SlideX(k, slide));
    pages::SetShown(*dots[k], k == slide);
  }
  // Slide 0 has no way back and slide 3 no way on; slides 1 and 2 show both arrows.
  pages::SetShown(NextBtn, slide < kSlides - 1);
  pages::SetShown(PrevBtn, slide > 0);
}

}  // namespace game
