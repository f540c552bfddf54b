#include "game/frontend/MenuPage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Levels.h"
#include "game/frontend/MenuMusic.h"
#include "game/frontend/PickedTypes.h"
#include "game/level/AssistsPage.h"

namespace game {

void MenuPage::Reflect(engine::TypeBuilder<MenuPage>& t) {
  t.Field("thisCamera", &MenuPage::thisCamera);
  t.Field("buttonAnim", &MenuPage::buttonAnim);
  t.Field("titleAnim", &MenuPage::titleAnim);
}

void MenuPage::Awake() { MenuMusic::RePositionIT(world()); }

void MenuPage::Start() { engine::Screen::KeepScreenAwake(true); }

void MenuPage::Update() {
  // A press on the settings button or on the open settings page is the page's: the scene's
  // objects behind it are not picked through it.
  if (!engine::UiSystem::PressTakenByUi(world())) CheckPick();
  // The settings page over the menu takes the key for itself: it closes, and only it.
  if (engine::InputSystem::Of(world()).backPressed() && !AssistsPage::HasBackKey(world()))
    world().scenes().LoadScene(scenes::kExitPage);
}

void MenuPage::CheckPick() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  if (input.pointerReleased() && currentHitObj_) {
    picked::Unglow(currentHitObj_.Get());
    currentHitObj_ = nullptr;
  }
  engine::Object* hit = picked::PressedObject(world(), thisCamera.Get(), picked::kShortRay,
                                              engine::kDefaultRaycastLayers);
  if (!hit) return;
  engine::Log::Info(hit->name);
  auto glow = [&] {
    currentHitObj_ = hit;
    picked::Glow(hit);
  };
  if (hit->name == "play") {
    glow();
    StartSequence(ChangeScene(std::string(scenes::kModeSelection)));
  } else if (hit->name == "quit") {
    glow();
    // A quit from a paused moment must not leave the exit page frozen.
    world().time().SetTimeScale(1);
    world().scenes().LoadScene(scenes::kExitPage);
  } else if (hit->name == "help") {
    glow();
    StartSequence(ChangeScene(std::string(scenes::kHelpPage)));
  } else if (hit->name == "about") {
    glow();
    StartSequence(ChangeScene(std::string(scenes::kAboutPage)));
  }
}

// One per press: a second press before the first has left starts its own, and whichever ends
// first takes the player away.
engine::Task MenuPage::ChangeScene(std::string scene) {
  co_await engine::Wait(kAnimationDelay);
  if (buttonAnim) buttonAnim->SetInteger("Index", 1);
  if (titleAnim) titleAnim->SetInteger("Index", 1);
  picked::PlayButtonSound(world());
  co_await engine::Wait(kLeaveDelay);
  world().scenes().LoadScene(scene);
}

}  // namespace game
