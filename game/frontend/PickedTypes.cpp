/*
 * Registers the ray-picked pages and holds the steps they share. A press becomes a ray from the
 * page's camera, and the object it hits comes back to the caller, which can light it, sound the
 * click and ask for the next scene after a delay. These helpers keep no state of their own, so the
 * caller has to remember a lit object in order to unlight it.
 */
#include "game/frontend/PickedTypes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Picking3D.h"
#include "engine/render/Camera.h"
#include "game/frontend/AboutPage.h"
#include "game/frontend/ExitPage.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LevelSelection1.h"
#include "game/frontend/LevelUp.h"
#include "game/frontend/MenuPage.h"
#include "game/frontend/ModeCamSelector.h"
#include "game/frontend/OneShotSound.h"
#include "game/gadgets/MaterialGlowHandler.h"
#include "game/gadgets/SpriteGlowHandler.h"

namespace game {

void RegisterPickedTypes(engine::TypeRegistry& registry) {
  registry.Register<MenuPage>("MenuPage");
  registry.MarkTemplatesInCode("MenuPage", {"MenuBgSound"});
  registry.Register<ModeCamSelector>("ModeCamSelector");
  registry.Register<LevelSelection1>("LevelSelection1");
  registry.MarkTemplatesInCode("LevelSelection1", {"MenuBgSound"});
  registry.Register<LevelUp>("LevelUp");
  registry.Register<LevelFailed>("LevelFailed");
  registry.Register<ExitPage>("ExitPage");
  registry.MarkTemplatesInCode("ExitPage", {"MenuBgSound"});
  registry.Register<AboutPage>("AboutPage");
  registry.MarkTemplatesInCode("AboutPage", {"MenuBgSound"});
}

namespace picked {

engine::Object* PressedObject(engine::World& world, const engine::Camera* camera, float maxDistance,
                              int layerMask) {
  const engine::InputSystem& input = engine::InputSystem::Of(world);
  // The press test comes first, so frames without one cost no raycast. The null camera test has to
  // precede the ScreenPointToRay call below.
  if (!input.pointerWentDown() || !camera) return nullptr;
  const engine::Ray ray = camera->ScreenPointToRay(input.pointerPosition());
  std::optional<engine::RaycastHit> hit = engine::Raycast(world, ray, maxDistance, layerMask);
  return hit ? hit->object : nullptr;
}

void PlayButtonSound(engine::World& world) { OneShotSound::Play(world, "button"); }

// The two lookups are independent, not either-or: an object with both handlers changes both, and
// one with neither is left as it is. Unglow mirrors this, so a handler added here needs its
// counterpart there.
void Glow(engine::Object* object) {
  if (!object) return;
  if (auto* sprite = object->GetComponent<SpriteGlowHandler>()) sprite->SetGlowSprite();
  if (auto* material = object->GetComponent<MaterialGlowHandler>()) material->SetGlowMat();
}

void Unglow(engine::Object* object) {
  if (!object) return;
  if (auto* sprite = object->GetComponent<SpriteGlowHandler>()) sprite->SetNormalSprite();
  if (auto* material = object->GetComponent<MaterialGlowHandler>()) material->SetNormalMat();
}

namespace {
// The scene name is taken by value because the coroutine resumes after the caller has returned; a
// string_view could point at freed text by then. The world is held by reference and must outlive
// the wait.
engine::Task LoadAfter(engine::World& world, std::string scene, double delaySeconds) {
  co_await engine::Wait(delaySeconds);
  world.scenes().LoadScene(scene);
}
}  // namespace

void LoadSceneAfter(engine::Component& host, std::string_view scene, double delaySeconds) {
  host.StartSequence(LoadAfter(host.world(), std::string(scene), delaySeconds));
}

}  // namespace picked
}  // namespace game
