/*
 * Turns a press on one of two picked objects into quitting or a return to the menu, checked each
 * frame along with the back key. The chosen object stays in currentObj_ from the press until the
 * pointer is released, so that its glow can be undone.
 */
#include "game/frontend/ExitPage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/Application.h"
#include "game/common/Levels.h"
#include "game/frontend/MenuMusic.h"
#include "game/frontend/PickedTypes.h"

namespace game {

void ExitPage::Reflect(engine::TypeBuilder<ExitPage>& t) {
  t.Field("thisCamera", &ExitPage::thisCamera);
}

void ExitPage::Awake() { MenuMusic::RePositionIT(world()); }

void ExitPage::Update() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  if (input.backPressed()) world().scenes().LoadScene(scenes::kMenuScene);
  if (input.pointerReleased() && currentObj_) {
    picked::Unglow(currentObj_.Get());
    currentObj_ = nullptr;
  }
  engine::Object* hit = picked::PressedObject(world(), thisCamera.Get(), picked::kShortRay,
                                              engine::kDefaultRaycastLayers);
  if (!hit) return;
  engine::Log::Info(hit->name);
  // Other hits are logged and then ignored. Past this line the name is one of the two, so the else
  // branch below can only mean "no".
  if (hit->name != "yes" && hit->name != "no") return;
  currentObj_ = hit;
  picked::Glow(hit);
  picked::PlayButtonSound(world());
  if (hit->name == "yes") {
    engine::Log::Info("quit");
    engine::Application::Quit();
  } else {
    world().scenes().LoadScene(scenes::kMenuScene);
  }
}

}  // namespace game
