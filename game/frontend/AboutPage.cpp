/*
 * Polls the back key and the pointer each frame, either of which can lead to the menu scene. A
 * press is tested through thisCamera, and a hit named "back" is kept in currentObj_ so that a
 * later release can take its glow off.
 */
#include "game/frontend/AboutPage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "game/common/Levels.h"
#include "game/frontend/MenuMusic.h"
#include "game/frontend/PickedTypes.h"

namespace game {

void AboutPage::Reflect(engine::TypeBuilder<AboutPage>& t) {
  t.Field("thisCamera", &AboutPage::thisCamera);
}

void AboutPage::Awake() { MenuMusic::RePositionIT(world()); }

void AboutPage::Update() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  if (input.backPressed()) world().scenes().LoadScene(scenes::kMenuScene);
  // The release comes before the new press is looked at, so the old object loses its glow before
  // currentObj_ can be overwritten.
  if (input.pointerReleased() && currentObj_) {
    picked::Unglow(currentObj_.Get());
    currentObj_ = nullptr;
  }
  engine::Object* hit = picked::PressedObject(world(), thisCamera.Get(), picked::kShortRay,
                                              engine::kDefaultRaycastLayers);
  if (!hit) return;
  engine::Log::Info(hit->name);
  if (hit->name != "back") return;
  currentObj_ = hit;
  picked::Glow(hit);
  picked::PlayButtonSound(world());
  world().scenes().LoadScene(scenes::kMenuScene);
}

}  // namespace game
