#include "game/frontend/LevelFailed.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Animator.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/frontend/PickedTypes.h"
#include "game/frontend/ResultsTypes.h"
#include "game/level/Hints.h"

namespace game {

void LevelFailed::Reflect(engine::TypeBuilder<LevelFailed>& t) {
  t.Field("thisCamera", &LevelFailed::thisCamera);
}

void LevelFailed::OnEnable() {
  hints::CountFailPage(world());
  HideTopBanner();
}

void LevelFailed::Update() {
  CheckPick();
  if (engine::InputSystem::Of(world()).backPressed()) {
    world().time().SetTimeScale(1);
    world().scenes().LoadScene(scenes::kLevelSelection);
  }
}

void LevelFailed::CheckPick() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  // The light goes at the next press, not at the release: the player sees which control they
  // chose while the next scene loads.
  if (input.pointerWentDown() && currentObj_) {
    picked::Unglow(currentObj_.Get());
    currentObj_ = nullptr;
  }
  engine::Object* hit =
      picked::PressedObject(world(), thisCamera.Get(), picked::kShortRay, picked::kFailedPageMask);
  if (!hit) return;
  engine::Log::Info(hit->name);
  const std::string& name = hit->name;
  if (name != "levelF" && name != "retryF" && name != "continueF") return;
  currentObj_ = hit;
  picked::Glow(hit);
  if (name == "levelF") {
    picked::PlayButtonSound(world());
    world().scenes().LoadScene(scenes::kLevelSelection);
  } else if (name == "retryF") {
    world().time().SetTimeScale(1);
    world().scenes().ReloadScene();
    picked::PlayButtonSound(world());
  } else {
    world().time().SetTimeScale(1);
    if (auto* animator = object().GetComponent<engine::Animator>())
      animator->SetInteger("Index", 1);
    picked::PlayButtonSound(world());
    PlayLevelAgain();
  }
}

void LevelFailed::PlayLevelAgain() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int level = prefs ? prefs->GetInt(keys::kLevel) : 0;
  const std::string scene = LevelSceneName(level);
  // "Level" names the level being played when it came from this flow's level page; a level
  // started any other way (a direct start, the other flow) has no such number, and the level on
  // the screen is the one to play again rather than a scene that does not exist.
  if (world().scenes().IndexOf(scene))
    world().scenes().LoadScene(scene);
  else
    world().scenes().ReloadScene();
}

}  // namespace game
