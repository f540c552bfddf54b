#include "game/common/Progress.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "engine/core/Log.h"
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

// A whole decimal number and nothing else ("5", "-3"); empty for "5 levels", "", "0x5" or a number
// beyond int.
std::optional<int> Decimal(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// How a stored value is named in the log: a number bare, text quoted and escaped.
std::string Shown(const engine::Prefs::Entry& entry) {
  return entry.isString ? engine::Prefs::Quoted(entry.stringValue) : std::to_string(entry.intValue);
}

}  // namespace

// A number written as text (`prefs set --string`, an older build) is still that number: reading
// it as absent would lock a player out of what the number opened.
int Progress::Get(std::string_view key, int defaultValue) const {
  const std::optional<engine::Prefs::Entry> entry = prefs_.Lookup(key);
  if (!entry) return defaultValue;
  if (!entry->isString) return entry->intValue;
  return Decimal(entry->stringValue).value_or(defaultValue);
}

int Progress::Count(std::string_view key) const {
  const int count = Get(key);
  return count >= 1 ? count : 0;
}

void Progress::EnsureCount(std::string_view key) {
  const std::optional<engine::Prefs::Entry> entry = prefs_.Lookup(key);
  if (!entry) {
    Set(key, 1);
    return;
  }
  const std::optional<int> number = entry->isString ? Decimal(entry->stringValue) : entry->intValue;
  if (!entry->isString && *number >= 1) return;
  // Whatever the count holds, the first level (or world) it stands for stays playable: a count
  // that is no count is the same as none, and gets the first value a page would have written.
  const bool isCount = number && *number >= 1;
  const int repaired = isCount ? *number : 1;
  engine::Log::Warning("Progress: " + engine::Prefs::Quoted(key) + " held " + Shown(*entry) +
                       (isCount ? " as text" : ", which is no count") +
                       "; it now holds the number " + std::to_string(repaired));
  Set(key, repaired);
}

// A failed write is logged by the store and still seen for the rest of the run; a page has
// nothing better to do about it.
void Progress::Set(std::string_view key, int value) { prefs_.SetInt(key, value); }

void Progress::StartWorldPage(int world) {
  const WorldInfo* info = FindWorld(world);
  if (info != nullptr) EnsureCount(info->countKey);
}

void Progress::StartSingleListPage() { EnsureCount(keys::kUnlockLevels); }

int Progress::LevelCount(int world) const {
  const WorldInfo* info = FindWorld(world);
  return info != nullptr ? Count(info->countKey) : 0;
}

bool Progress::IsWorldLevelOpen(int world, int globalLevel) const {
  const WorldInfo* info = FindWorld(world);
  // The first level of a world is open whatever its count holds.
  return info != nullptr &&
         static_cast<long long>(std::max(Count(info->countKey), 1)) + info->offset >= globalLevel;
}

bool Progress::ChooseWorldLevel(int world, int globalLevel) {
  if (!IsWorldLevelOpen(world, globalLevel)) return false;
  Set(FindWorld(world)->selectKey, globalLevel);
  return true;
}

bool Progress::ChooseSingleListLevel(int globalLevel) {
  if (std::max(Count(keys::kUnlockLevels), 1) < globalLevel) return false;
  Set(keys::kSelectLevel, globalLevel);
  return true;
}

void Progress::CreateWorldSelection() {
  EnsureCount(keys::kUnlockModes);
  ApplyWorldRule();
}

int Progress::OpenWorldCount() const { return Count(keys::kUnlockModes); }

bool Progress::ChooseWorld(int world) {
  // Park is open whatever "UnlockModes" holds.
  if (world != kParkWorld && Count(keys::kUnlockModes) < world) return false;
  Set(keys::kSelectMode, world);
  return true;
}

bool Progress::IsWorldPageShown(int world) const {
  switch (world) {
    case kParkWorld:
      return true;
    case kSnowWorld:
      return Count(keys::kUnlockParkLevels) >= kLevelsPerWorld;
    case kDesertWorld:
      return Count(keys::kUnlockSnowLevels) >= kLevelsPerWorld;
    default:
      return false;
  }
}

bool Progress::IsWorldOpen(int world) const {
  if (FindWorld(world) == nullptr) return false;
  const bool accepted = world == kParkWorld || Count(keys::kUnlockModes) >= world;
  return accepted && IsWorldPageShown(world);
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
    const int count = Count(world.countKey);
    if (static_cast<long long>(Get(world.selectKey)) - world.offset >= count)
      Set(world.countKey, PlusSaturating(count, 1));
  }
}

void Progress::ApplyWorldRule() {
  if (Count(keys::kUnlockParkLevels) >= kLevelsPerWorld) Set(keys::kUnlockModes, kSnowWorld);
  if (Count(keys::kUnlockSnowLevels) >= kLevelsPerWorld) Set(keys::kUnlockModes, kDesertWorld);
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
