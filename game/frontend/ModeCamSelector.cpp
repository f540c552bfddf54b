/*
 * Turns a press on a mode object into a stored mode number and a load of the level page. Update
 * finds the pressed object, starts ClickCheck for it and, if its mode is locked, lights the lock
 * at once. ClickCheck drops the press if the list moved during its wait, otherwise Choose stores
 * the number and starts LoadLevelPage. Whether a mode is open is read from the preferences each
 * time it is needed.
 */
#include "game/frontend/ModeCamSelector.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/frontend/PickedTypes.h"

namespace game {

namespace {

// Despite the keys' names, a mode is open only when its key holds kUnlocked; another value, or no
// preferences, counts as locked.
bool ModeOpen(std::string_view key) {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  return prefs && prefs->GetString(key) == keys::kUnlocked;
}

}  // namespace

void ModeCamSelector::Reflect(engine::TypeBuilder<ModeCamSelector>& t) {
  t.Field("lock2", &ModeCamSelector::lock2);
  t.Field("lock3", &ModeCamSelector::lock3);
  t.Field("currentObj", &ModeCamSelector::currentObj);
  t.Field("rectT", &ModeCamSelector::rectT);
}

void ModeCamSelector::Start() {
  cam_ = object().GetComponent<engine::Camera>();
  if (ModeOpen(keys::kIsMode2Lock) && lock2) lock2->SetActive(false);
  if (ModeOpen(keys::kIsMode3Lock) && lock3) lock3->SetActive(false);
}

void ModeCamSelector::Update() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  // The page has no back control of its own; the key leads to the menu it came from.
  if (input.backPressed()) world().scenes().LoadScene(scenes::kMenuScene);
  // Handled before the new pick, so a release cannot put out a glow set later in the same Update.
  if (input.pointerReleased() && currentObj) {
    picked::Unglow(currentObj.Get());
    currentObj = nullptr;
  }
  engine::Object* hit =
      picked::PressedObject(world(), cam_.Get(), picked::kLongRay, engine::kDefaultRaycastLayers);
  if (!hit) return;
  StartSequence(ClickCheck(hit));
  auto lightLock = [&](const engine::Handle<engine::Object>& lock) {
    currentObj = lock;
    picked::Glow(lock.Get());
  };
  if (hit->name == "level_2" && !ModeOpen(keys::kIsMode2Lock)) lightLock(lock2);
  if (hit->name == "level_3" && !ModeOpen(keys::kIsMode3Lock)) lightLock(lock3);
}

engine::Task ModeCamSelector::ClickCheck(engine::Handle<engine::Object> pressed) {
  // Without a list both reads give 0 and the press counts. With one the match is exact: 120
  // against 120.5 is a drag.
  const float x = rectT ? rectT->anchoredPosition.x : 0;
  co_await engine::Wait(kClickCheckDelay);
  if ((rectT ? rectT->anchoredPosition.x : 0) != x) {
    engine::Log::Info("Should Not Click");
    co_return;
  }
  engine::Log::Info("Should Click");
  // Tested after the wait, since the pressed object may have gone in the meantime.
  if (!pressed) co_return;
  const std::string& name = pressed->name;
  if (name == "level_1") {
    engine::Log::Info("This");
    Choose(1);
  } else if (name == "level_2" && ModeOpen(keys::kIsMode2Lock)) {
    Choose(2);
  } else if (name == "level_3" && ModeOpen(keys::kIsMode3Lock)) {
    Choose(3);
  }
}

void ModeCamSelector::Choose(int mode) {
  // Stored before the load delay starts, so the number is in place when the level page opens.
  if (engine::Prefs* prefs = engine::Prefs::Instance()) prefs->SetInt(keys::kModeNo, mode);
  StartSequence(LoadLevelPage(kLoadDelay));
}

engine::Task ModeCamSelector::LoadLevelPage(double delay) {
  picked::PlayButtonSound(world());
  co_await engine::Wait(delay);
  world().scenes().LoadScene(scenes::kLevelSelection);
}

}  // namespace game
