#pragma once
// The two stored counts behind a level's hints, both per level by its global number. Hints are
// offered only to a player who has seen the level's failed page twice, in either flow, and a hint
// once taken stays taken: the level shows it from its start on every later play, and a win after
// the whole solution was shown earns one star at most. Header-only, since the stars of a win
// (game/common) read the hints taken too.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"

namespace game::hints {

/// The steps of a level's hint: the target marked, the first throw's ghost path, the whole
/// solution played as a demonstration.
inline constexpr int kSteps = 3;
/// Failed pages of a level the player must have seen before its hints are offered.
inline constexpr int kFailPagesBeforeHints = 2;

/// "FailPages_L" + global level number: how often the level's failed page was shown.
inline std::string FailPagesKey(int globalLevel) {
  return "FailPages_L" + std::to_string(globalLevel);
}
/// "Hints_L" + global level number: the hint steps taken, 0 to 3.
inline std::string HintsKey(int globalLevel) { return "Hints_L" + std::to_string(globalLevel); }

/// A stored count as its number: a count carried in as decimal text reads as that number, text
/// that is no whole number and an absent key as 0, a negative count as 0.
inline int StoredCount(const engine::Prefs& prefs, std::string_view key) {
  const std::optional<engine::Prefs::Entry> kept = prefs.Lookup(key);
  if (!kept) return 0;
  int count = kept->intValue;
  if (kept->isString) {
    const std::string& text = kept->stringValue;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error != std::errc() || stop != end) count = 0;
  }
  return std::max(count, 0);
}

inline int FailPagesShown(const engine::Prefs& prefs, int globalLevel) {
  return StoredCount(prefs, FailPagesKey(globalLevel));
}
/// The steps taken, read into 0..3 (a larger count typed at the shell is all three).
inline int HintsTaken(const engine::Prefs& prefs, int globalLevel) {
  return std::min(StoredCount(prefs, HintsKey(globalLevel)), kSteps);
}
inline bool HintsOffered(const engine::Prefs& prefs, int globalLevel) {
  return FailPagesShown(prefs, globalLevel) >= kFailPagesBeforeHints;
}

}  // namespace game::hints
