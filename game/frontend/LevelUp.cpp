#include "game/frontend/LevelUp.h"

#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Animator.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/frontend/LevelCompleteScript.h"
#include "game/frontend/OneShotSound.h"
#include "game/frontend/PickedTypes.h"
#include "game/frontend/ResultsTypes.h"
#include "game/level/ReplaySession.h"

namespace game {

namespace {

// A completion that leaves "Level" at one of these has finished a mode (or the game): the way on
// is the mode page, with the fanfare of a mode opened.
bool FinishesAMode(int level) {
  return level == kLevelsPerWorld + 1 || level == 2 * kLevelsPerWorld + 1 || level > kLevelCount;
}

}  // namespace

void LevelUp::Reflect(engine::TypeBuilder<LevelUp>& t) {
  t.Field("scoreMesh", &LevelUp::scoreMesh);
  t.Field("thisCamera", &LevelUp::thisCamera);
}

void LevelUp::OnEnable() {
  HideTopBanner();
  // The goal's cheer is a canvas, and canvases are drawn over every camera: left up, it would
  // cover this page, which its own camera draws. The page takes its place.
  if (engine::Object* cheer = world().Find("Goal(Clone)")) cheer->SetActive(false);
  const bool replayable = HasBestRun(world());
  for (const char* control : {"replayUp", "codeUp"})
    if (engine::Object* o = object().FindChild(control)) o->SetActive(replayable);
}

void LevelUp::Start() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs) return;
  if (ReplaySession::Active()) {
    // A replayed win shows what it scored and moves nothing on: the total stays as it was.
    const int score = ReplaySession::ShownScore(prefs->GetInt(keys::kScore));
    if (scoreMesh)
      scoreMesh->text =
          ": " + std::to_string(score) + "\n: " + std::to_string(prefs->GetInt(keys::kTotalScore));
    if (const std::optional<int> stars = EarnStarsOfThisWin(world()))
      ShowStarRow(world(), object().FindChild("AnimationA"), *stars);
    return;
  }
  const int level = prefs->GetInt(keys::kLevel) + 1;
  prefs->SetInt(keys::kLevel, level);
  const int score = prefs->GetInt(keys::kScore);
  const int total = prefs->GetInt(keys::kTotalScore) + score;
  prefs->SetInt(keys::kTotalScore, total);
  if (scoreMesh) scoreMesh->text = ": " + std::to_string(score) + "\n: " + std::to_string(total);

  engine::Log::Info(std::to_string(level) + "LEvel To unlock");
  const std::string key = keys::IsLevelLockKey(prefs->GetInt(keys::kModeNo), level);
  prefs->SetString(key, keys::kUnlocked);
  engine::Log::Info(prefs->GetString(key) + "Unlock Mode Is");
  if (level > kLevelsPerWorld) prefs->SetString(keys::kIsMode2Lock, keys::kUnlocked);
  if (level > 2 * kLevelsPerWorld) prefs->SetString(keys::kIsMode3Lock, keys::kUnlocked);
  // The stars of this win on the board, and the level's best with the rest of the save.
  if (const std::optional<int> stars = EarnStarsOfThisWin(world()))
    ShowStarRow(world(), object().FindChild("AnimationA"), *stars);
  // What the page promises (the next level open) is on the disk before it is drawn.
  prefs->Save();
}

void LevelUp::Update() {
  CheckPick();
  if (engine::InputSystem::Of(world()).backPressed()) {
    world().time().SetTimeScale(1);
    world().scenes().LoadScene(scenes::kLevelSelection);
  }
}

void LevelUp::CheckPick() {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  if (input.pointerReleased() && currentObj_) {
    picked::Unglow(currentObj_.Get());
    currentObj_ = nullptr;
  }
  engine::Object* hit = picked::PressedObject(world(), thisCamera.Get(), picked::kShortRay,
                                              picked::kCompletePageMask);
  if (!hit) return;
  engine::Log::Info(hit->name);
  const std::string& name = hit->name;
  if (name != "levelUp" && name != "retryUp" && name != "continueUp" && name != "replayUp" &&
      name != "codeUp")
    return;
  currentObj_ = hit;
  picked::Glow(hit);
  picked::PlayButtonSound(world());
  if (name == "replayUp") {
    ReplayBestRun(world());
    return;
  }
  if (name == "codeUp") {
    CopyBestRunCode(world());
    return;
  }
  // Leaving the page ends a replay whose page this is.
  ReplaySession::Stop(world());
  if (name == "levelUp") {
    picked::LoadSceneAfter(*this, scenes::kLevelSelection, kLevelPageDelay);
  } else if (name == "retryUp") {
    world().time().SetTimeScale(1);
    world().scenes().ReloadScene();
  } else {
    world().time().SetTimeScale(1);
    if (engine::Object* board = object().FindChild("AnimationA"))
      if (auto* animator = board->GetComponent<engine::Animator>())
        animator->SetInteger("Index", 1);
    Continue();
  }
}

void LevelUp::Continue() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int level = prefs ? prefs->GetInt(keys::kLevel) : 0;
  if (FinishesAMode(level)) {
    OneShotSound::Play(world(), "level_unlocked1");
    picked::LoadSceneAfter(*this, scenes::kModeSelection, kModePageDelay);
  } else {
    picked::LoadSceneAfter(*this, LevelSceneName(level), kNextLevelDelay);
  }
}

}  // namespace game
