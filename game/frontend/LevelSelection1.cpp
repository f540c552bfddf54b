/*
 * Draws one mode's levels with their locks and stars, then turns a press on a level button into a
 * scene load. Buttons carry numbers local to the mode, while saves, stars and scenes use numbers
 * running through the whole game; ModeOffset bridges the two. Start reads the save once to draw
 * the page. After that CheckPick goes by the lock object's active state, and ClickCheck waits to
 * tell a tap from a drag before it saves the level and loads it.
 */
#include "game/frontend/LevelSelection1.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/common/Stars.h"
#include "game/frontend/LevelCompleteScript.h"
#include "game/frontend/MenuMusic.h"
#include "game/frontend/PickedTypes.h"

namespace game {

namespace {

constexpr std::string_view kLevelButtonTag = "LevelBtn";

// The whole name must be a number that fits an int: "7" gives 7, while "7a", an empty name or too
// many digits give nothing.
std::optional<int> DecimalName(const std::string& name) {
  int value = 0;
  const char* end = name.data() + name.size();
  auto [at, error] = std::from_chars(name.data(), end, value);
  if (name.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

void LevelSelection1::Reflect(engine::TypeBuilder<LevelSelection1>& t) {
  t.Field("thisCamera", &LevelSelection1::thisCamera);
  t.Field("LockSprite", &LevelSelection1::LockSprite);
  t.Field("levels", &LevelSelection1::levels);
  t.Field("locks", &LevelSelection1::locks);
  t.Field("rectT", &LevelSelection1::rectT);
}

// Level 5 of mode 3 is level 45 of the game: two worlds of 20 come before it. An unknown mode adds
// nothing.
int LevelSelection1::ModeOffset(int mode) {
  switch (mode) {
    case 2:
      return kLevelsPerWorld;
    case 3:
      return 2 * kLevelsPerWorld;
    default:
      return 0;
  }
}

void LevelSelection1::Awake() { MenuMusic::RePositionIT(world()); }

void LevelSelection1::Start() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int mode = prefs ? prefs->GetInt(keys::kModeNo) : 0;
  const bool knownMode = mode >= 1 && mode <= kWorldCount;
  // A mode nobody chose names keys nobody writes: every level from the second on shows locked.
  for (size_t i = 2; i < levels.size(); ++i) {
    const int global = knownMode ? static_cast<int>(i) + ModeOffset(mode) : 0;
    if (prefs && prefs->GetString(keys::IsLevelLockKey(mode, global)) == keys::kUnlocked) continue;
    if (levels[i]) levels[i]->sprite = LockSprite;
    // This active state is what later stops a press. The lock list may be shorter than the button
    // list, hence the index check.
    if (i < locks.size() && locks[i]) locks[i]->object().SetActive(true);
  }
  // Under each number, the best stars that level was won with, in either flow: the stars are
  // the level's. A level never won shows none.
  for (size_t i = 1; i < levels.size(); ++i) {
    // This loop starts at 1, unlike the one above: a mode's first level has no lock to draw but
    // can have stars.
    engine::Object* row = levels[i] ? levels[i]->object().FindChild("Stars") : nullptr;
    if (!row) continue;
    const int best =
        prefs && knownMode ? BestStars(*prefs, static_cast<int>(i) + ModeOffset(mode)) : 0;
    row->SetActive(best > 0);
    if (best > 0) ShowStarRow(world(), row, best);
  }
}

void LevelSelection1::Update() {
  CheckPick();
  if (engine::InputSystem::Of(world()).backPressed())
    world().scenes().LoadScene(scenes::kModeSelection);
}

void LevelSelection1::CheckPick() {
  engine::Object* hit = picked::PressedObject(world(), thisCamera.Get(), picked::kLongRay,
                                              engine::kDefaultRaycastLayers);
  if (!hit) return;
  engine::Log::Info(hit->name);
  // Button "7" is guarded by its child "Lock7". An object without the level tag has no lock to
  // find, so it goes on to ClickCheck, which drops it at its own tag test.
  const engine::Object* lock =
      hit->tag == kLevelButtonTag ? hit->FindChild("Lock" + hit->name) : nullptr;
  if (lock && lock->activeSelf()) {
    engine::Log::Info("Its Lock");
  } else {
    StartSequence(ClickCheck(hit));
  }
  // Replaces the line; the texts ClickCheck adds after its wait are appended to this one.
  Diagnose("Its Click " + hit->name, false);
}

engine::Task LevelSelection1::ClickCheck(engine::Handle<engine::Object> pressed) {
  // The list's position at the press. If x was 120 and is 118 after the wait, the player was
  // dragging and nothing starts. Without rectT both readings are 0 and every press counts.
  const float x = rectT ? rectT->anchoredPosition.x : 0;
  co_await engine::Wait(kClickCheckDelay);
  if ((rectT ? rectT->anchoredPosition.x : 0) != x) {
    engine::Log::Info("Should Not Click");
    co_return;
  }
  engine::Log::Info("Should Click");
  // The object may have gone during the wait, so the handle is tested again before its name and
  // tag are read.
  if (!pressed) co_return;
  const std::string name = pressed->name;
  const std::string tag = pressed->tag;
  Diagnose(" \n  Should Click  And Tag is" + tag, true);
  if (tag != kLevelButtonTag) co_return;
  engine::Prefs* prefs = engine::Prefs::Instance();
  const int offset = ModeOffset(prefs ? prefs->GetInt(keys::kModeNo, 1) : 1);
  engine::Log::Info("Execution");
  Diagnose(" \n  Mode No is " + std::to_string(offset), true);
  // A button the scene did not name by a number starts nothing.
  const std::optional<int> local = DecimalName(name);
  // Compares against the limit less the offset, because adding first could overflow the int.
  if (!local || *local > std::numeric_limits<int>::max() - offset) co_return;
  const int level = *local + offset;
  // Saved as the game-wide number, before the load: the result pages read this key to know which
  // level was played.
  if (prefs) prefs->SetInt(keys::kLevel, level);
  picked::PlayButtonSound(world());
  Diagnose("Its Click Final " + name, true);
  co_await engine::Wait(kLoadDelay);
  world().scenes().LoadScene(LevelSceneName(level));
}

void LevelSelection1::Diagnose(const std::string& text, bool append) {
  engine::Object* line = world().Find("TextT");
  engine::Text* ui = line ? line->GetComponent<engine::Text>() : nullptr;
  if (!ui) return;
  ui->text = append ? ui->text + text : text;
}

}  // namespace game
