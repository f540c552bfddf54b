#include "game/common/ProgressMerge.h"

#include <array>
#include <charconv>
#include <map>

#include "game/common/Assists.h"
#include "game/common/Keys.h"
#include "game/common/ReplayCode.h"

namespace game {
namespace {

using engine::Prefs;
namespace k = keys;

constexpr std::array kTable = {
    // World flow: how far the worlds and the single list are open.
    MergeRow{k::kUnlockParkLevels, MergeRule::Furthest},
    MergeRow{k::kUnlockSnowLevels, MergeRule::Furthest},
    MergeRow{k::kUnlockDesertLevels, MergeRule::Furthest},
    MergeRow{k::kUnlockModes, MergeRule::Furthest},
    MergeRow{k::kUnlockLevels, MergeRule::Furthest},
    // Both flows: the sum of every completed level's score.
    MergeRow{k::kTotalScore, MergeRule::Furthest},
    // Picked-object flow: modes and levels opened.
    MergeRow{k::kIsMode2Lock, MergeRule::Opened},
    MergeRow{k::kIsMode3Lock, MergeRule::Opened},
    MergeRow{"IsLevelLockM#L#", MergeRule::Opened},
    // Both flows: a level's best stars, which only a better win raises.
    MergeRow{"Stars_L#", MergeRule::Furthest},
    // Both flows: how often a level's failed page came up and how many hints were taken; both
    // only grow, and a hint taken on either copy stays taken.
    MergeRow{"FailPages_L#", MergeRule::Furthest},
    MergeRow{"Hints_L#", MergeRule::Furthest},
    // A level's best run, as a shot code: the better of the two runs (fewer throws, then more
    // points), as a win on this copy would choose.
    MergeRow{"BestRun_L#", MergeRule::BetterRun},
    // Choices and switches. "Score" is the level in play's and starts again at 0 with every
    // level, and "Level" is the picked level, lowered by picking an earlier one: neither is
    // progress kept.
    MergeRow{k::kSelectMode, MergeRule::Imported},
    MergeRow{k::kSelectParkLevel, MergeRule::Imported},
    MergeRow{k::kSelectSnowLevel, MergeRule::Imported},
    MergeRow{k::kSelectDesertLevel, MergeRule::Imported},
    MergeRow{k::kSelectLevel, MergeRule::Imported},
    MergeRow{k::kSound, MergeRule::Imported},
    MergeRow{k::kIsSound, MergeRule::Imported},
    MergeRow{k::kScore, MergeRule::Imported},
    MergeRow{k::kLevel, MergeRule::Imported},
    MergeRow{k::kModeNo, MergeRule::Imported},
    // The player's assists are settings, like the sound switches.
    MergeRow{kAssistExactPreview, MergeRule::Imported},
    MergeRow{kAssistAimSensitivity, MergeRule::Imported},
    MergeRow{kAssistLeftHanded, MergeRule::Imported},
    MergeRow{kAssistReducedMotion, MergeRule::Imported},
};

// The number a value stands for, read as the pages read a count: an int, or text that is a whole
// decimal number and nothing else.
std::optional<int> Number(const Prefs::Entry& e) {
  if (!e.isString) return e.intValue;
  int value = 0;
  const char* end = e.stringValue.data() + e.stringValue.size();
  const auto [stop, error] = std::from_chars(e.stringValue.data(), end, value);
  if (e.stringValue.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool IsOpen(const Prefs::Entry& e) { return e.isString && e.stringValue == k::kUnlocked; }

bool Same(const Prefs::Entry& a, const Prefs::Entry& b) {
  return a.isString == b.isString &&
         (a.isString ? a.stringValue == b.stringValue : a.intValue == b.intValue);
}

}  // namespace

std::span<const MergeRow> MergeTable() { return kTable; }

bool MatchesKeyPattern(std::string_view pattern, std::string_view key) {
  size_t at = 0;
  for (const char p : pattern) {
    if (p != '#') {
      if (at >= key.size() || key[at] != p) return false;
      ++at;
      continue;
    }
    if (at < key.size() && key[at] == '-') ++at;
    const size_t digits = at;
    while (at < key.size() && key[at] >= '0' && key[at] <= '9') ++at;
    if (at == digits) return false;
  }
  return at == key.size();
}

MergeRule MergeRuleFor(std::string_view key) {
  for (const MergeRow& row : kTable) {
    if (MatchesKeyPattern(row.pattern, key)) return row.rule;
  }
  return MergeRule::Kept;
}

Prefs::Entry MergedValue(const std::optional<Prefs::Entry>& stored, const Prefs::Entry& imported) {
  if (!stored) return imported;
  switch (MergeRuleFor(imported.key)) {
    case MergeRule::Furthest: {
      const std::optional<int> mine = Number(*stored), theirs = Number(imported);
      if (mine && (!theirs || *mine >= *theirs)) return *stored;
      return imported;
    }
    case MergeRule::Opened:
      return IsOpen(*stored) ? *stored : imported;
    case MergeRule::Imported:
      return imported;
    case MergeRule::BetterRun:
      return IsBetterRun(imported.stringValue, stored->stringValue) ? imported : *stored;
    case MergeRule::Kept:
      return *stored;
  }
  return *stored;
}

MergePlan PlanMerge(const std::vector<Prefs::Entry>& stored,
                    const std::vector<Prefs::Entry>& imported) {
  std::map<std::string, const Prefs::Entry*, std::less<>> byKey;
  for (const Prefs::Entry& e : stored) byKey[e.key] = &e;

  MergePlan plan;
  for (const Prefs::Entry& in : imported) {
    const auto found = byKey.find(in.key);
    const std::optional<Prefs::Entry> mine =
        found != byKey.end() ? std::optional<Prefs::Entry>(*found->second) : std::nullopt;
    if (MergeRuleFor(in.key) == MergeRule::Kept) plan.unknown.push_back(in.key);
    const Prefs::Entry merged = MergedValue(mine, in);
    if (mine && Same(merged, *mine)) {
      if (Same(*mine, in)) {
        ++plan.same;
      } else {
        plan.keptStored.push_back(in.key);
      }
      continue;
    }
    plan.writes.push_back(merged);
  }
  return plan;
}

}  // namespace game
