#include "game/common/Progress.h"

#include <limits>

#include "game/common/Keys.h"

namespace game {
namespace {

// The picked-object pages shift by the mode only for modes that exist; any other "ModeNo"
// starts a level as if it were mode 1.
int ModeOffset(int mode) {
  const WorldInfo* world = FindWorld(mode);
  return world != nullptr ? world->offset : 0;
}

// Counts and totals only grow; one that already stands at the largest int stays there instead of
// wrapping round to a negative number (a hand-edited store can hold anything).
int PlusSaturating(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

int Progress::Get(std::string_view key, int defaultValue) const {
  return prefs_.GetInt(key, defaultValue);
}

// A failed write is logged by the store and still seen for the rest of the run; a page has
// nothing better to do about it.
void Progress::Set(std::string_view key, int value) { prefs_.SetInt(key, value); }

void Progress::StartWorldPage(int world) {
  const WorldInfo* info = FindWorld(world);
  if (info != nullptr && !prefs_.HasKey(info->countKey)) Set(info->countKey, 1);
}

void Progress::StartSingleListPage() {
  if (!prefs_.HasKey(keys::kUnlockLevels)) Set(keys::kUnlockLevels, 1);
}

int Progress::LevelCount(int world) const {
  const WorldInfo* info = FindWorld(world);
  return info != nullptr ? Get(info->countKey) : 0;
}

bool Progress::IsWorldLevelOpen(int world, int globalLevel) const {
  const WorldInfo* info = FindWorld(world);
  return info != nullptr && Get(info->countKey) + info->offset >= globalLevel;
}

bool Progress::ChooseWorldLevel(int world, int globalLevel) {
  if (!IsWorldLevelOpen(world, globalLevel)) return false;
  Set(FindWorld(world)->selectKey, globalLevel);
  return true;
}

bool Progress::ChooseSingleListLevel(int globalLevel) {
  if (Get(keys::kUnlockLevels) < globalLevel) return false;
  Set(keys::kSelectLevel, globalLevel);
  return true;
}

void Progress::CreateWorldSelection() {
  if (!prefs_.HasKey(keys::kUnlockModes)) Set(keys::kUnlockModes, 1);
  ApplyWorldRule();
}

int Progress::OpenWorldCount() const { return Get(keys::kUnlockModes); }

bool Progress::ChooseWorld(int world) {
  if (Get(keys::kUnlockModes) < world) return false;
  Set(keys::kSelectMode, world);
  return true;
}

bool Progress::IsWorldPageShown(int world) const {
  switch (world) {
    case kParkWorld:
      return true;
    case kSnowWorld:
      return Get(keys::kUnlockParkLevels) >= kLevelsPerWorld;
    case kDesertWorld:
      return Get(keys::kUnlockSnowLevels) >= kLevelsPerWorld;
    default:
      return false;
  }
}

const WorldInfo* Progress::PlayedWorld() const { return FindWorld(Get(keys::kSelectMode)); }

std::optional<int> Progress::PlayedLevel() const {
  const WorldInfo* world = PlayedWorld();
  if (world == nullptr) return std::nullopt;
  return Get(world->selectKey);
}

std::optional<int> Progress::AdvanceToNextLevel() {
  const WorldInfo* world = PlayedWorld();
  if (world == nullptr) return std::nullopt;
  const int next = PlusSaturating(Get(world->selectKey), 1);
  Set(world->selectKey, next);
  return next;
}

int Progress::CompleteWorldLevel() {
  const int total = AddScoreToTotal();
  ApplyUnlockRule();
  ApplyWorldRule();
  return total;
}

void Progress::ApplyUnlockRule() {
  for (const WorldInfo& world : Worlds()) {
    const int count = Get(world.countKey);
    if (static_cast<long long>(Get(world.selectKey)) - world.offset >= count) Set(world.countKey, PlusSaturating(count, 1));
  }
}

void Progress::ApplyWorldRule() {
  if (Get(keys::kUnlockParkLevels) >= kLevelsPerWorld) Set(keys::kUnlockModes, kSnowWorld);
  if (Get(keys::kUnlockSnowLevels) >= kLevelsPerWorld) Set(keys::kUnlockModes, kDesertWorld);
}

void Progress::ResetScore() { Set(keys::kScore, 0); }

int Progress::AddScore(int points) {
  const int score = Get(keys::kScore) + points;
  Set(keys::kScore, score);
  return score;
}

int Progress::AddScoreToTotal() {
  const int total = PlusSaturating(Get(keys::kTotalScore), Get(keys::kScore));
  Set(keys::kTotalScore, total);
  return total;
}

bool Progress::IsModeOpen(int mode) const {
  switch (mode) {
    case 1:
      return true;
    case 2:
      return prefs_.GetString(keys::kIsMode2Lock) == keys::kUnlocked;
    case 3:
      return prefs_.GetString(keys::kIsMode3Lock) == keys::kUnlocked;
    default:
      return false;
  }
}

bool Progress::ChooseMode(int mode) {
  if (!IsModeOpen(mode)) return false;
  Set(keys::kModeNo, mode);
  return true;
}

int Progress::PickLevel(int localLevel) {
  const int level = localLevel + ModeOffset(Get(keys::kModeNo, 1));
  Set(keys::kLevel, level);
  return level;
}

int Progress::CompleteModeLevel() {
  const int level = PlusSaturating(Get(keys::kLevel), 1);
  Set(keys::kLevel, level);
  AddScoreToTotal();
  prefs_.SetString(keys::IsLevelLockKey(Get(keys::kModeNo), level), keys::kUnlocked);
  if (level > kLevelsPerWorld) prefs_.SetString(keys::kIsMode2Lock, keys::kUnlocked);
  if (level > 2 * kLevelsPerWorld) prefs_.SetString(keys::kIsMode3Lock, keys::kUnlocked);
  return level;
}

bool Progress::IsLevelDrawnLocked(int localLevel) const {
  // The first level of every mode is open from the start; no key ever says so.
  if (localLevel <= 1) return false;
  const int mode = Get(keys::kModeNo);
  const int globalLevel = FindWorld(mode) != nullptr ? localLevel + ModeOffset(mode) : 0;
  return prefs_.GetString(keys::IsLevelLockKey(mode, globalLevel)) != keys::kUnlocked;
}

}  // namespace game
