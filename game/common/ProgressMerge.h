#pragma once
// How a progress file brought in with `kickshot prefs import` meets the store it goes into: the
// further progress of the two is kept, so importing never costs a player anything they had on
// either copy, and importing the same file twice changes nothing the second time.
//
// Each key follows the first row of the rule table whose pattern it matches:
// - Furthest: counts and totals that only ever grow ("Unlock_ParkLevels", "UnlockModes",
//   "TotalScore"...): the larger number stays. A count held as text ("5") counts as its number,
//   as the pages read it; a value that is no number loses to one that is.
// - Opened: locks ("isMode2Lock", "IsLevelLockM2L22"): open, the text "false", on either side
//   stays open; otherwise the file's value.
// - Imported: choices, switches and the level in play ("SelectMode", "Level", "ModeNo", "Sound",
//   "IsSound", "Score"): they go up and down as a player plays, so no value is further than
//   another; the file's value is taken, as the player carrying it expects.
// - BetterRun: a level's best run ("BestRun_L7"), a shot code: the better run of the two stays
//   (fewer throws, then more points); a code that does not read back loses to one that does.
// - Kept: any other key, such as one a newer build wrote: added when the store lacks it, and left
//   as the store holds it otherwise. Without knowing whether it grows, overwriting it could cost
//   progress, and refusing the whole file for it would cost all the rest.
// A key in the store and not in the file is never touched: a merge deletes nothing.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace game {

enum class MergeRule { Furthest, Opened, Imported, BetterRun, Kept };

struct MergeRow {
  /// A key, where '#' stands for a decimal number ("IsLevelLockM#L#").
  std::string_view pattern;
  MergeRule rule;
};

/// Every key the game knows, with its rule. New keys of the game go here.
std::span<const MergeRow> MergeTable();

/// Whether `key` matches `pattern`; '#' matches a whole decimal number as the game composes keys
/// ("7", "22", "-1": a stored number is used unchanged, sign and all), nothing else.
bool MatchesKeyPattern(std::string_view pattern, std::string_view key);

/// The rule of the first table row that matches; Kept for a key the game does not know.
MergeRule MergeRuleFor(std::string_view key);

/// The value a store holding `stored` (nothing: the key is absent) keeps after the import of
/// `imported` under the same key.
engine::Prefs::Entry MergedValue(const std::optional<engine::Prefs::Entry>& stored,
                                 const engine::Prefs::Entry& imported);

struct MergePlan {
  /// What to set in the store: only values that differ from what it holds.
  std::vector<engine::Prefs::Entry> writes;
  /// Keys of the file whose value the store already held.
  size_t same = 0;
  /// Keys of the file where the store's own value stays (further progress, or a key this build
  /// does not know).
  std::vector<std::string> keptStored;
  /// Keys of the file this build does not know (Kept), whatever became of them.
  std::vector<std::string> unknown;
};

/// The merge of a file's values into a store's, key by key.
MergePlan PlanMerge(const std::vector<engine::Prefs::Entry>& stored,
                    const std::vector<engine::Prefs::Entry>& imported);

}  // namespace game
