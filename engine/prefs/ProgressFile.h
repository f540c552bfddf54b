#pragma once
// The progress file that `kickshot prefs export` writes and `prefs import` reads: every stored
// value of a store, so that a player can carry their progress to another copy of the game or keep
// it safe. JSON, so that a person can read it:
//
//   {
//     "format": "kickshot-progress",
//     "version": 1,
//     "checksum": "<64 hex digits>",
//     "values": {"IsSound": "OFF", "TotalScore": 120, "Unlock_ParkLevels": 7}
//   }
//
// A value keeps its type the way JSON keeps it: an integer value is a JSON number, a text value a
// JSON string, so a "7" stored as text comes back as text. The checksum is the SHA-256 of the
// values object written compactly with its keys in byte order (what nlohmann::json's dump()
// writes, `jq -cjS .values FILE | sha256sum` for plain ASCII values), so any change to a key or a
// value is caught while a file re-indented by hand still reads. A reader refuses a file whose
// version is higher than its own: a newer build may mean something else by the same words.
//
// Reading only judges the file; what its values do to a store is the merge's business
// (game/common/ProgressMerge.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace engine {

inline constexpr std::string_view kProgressFormat = "kickshot-progress";
inline constexpr int kProgressVersion = 1;

/// The file's text for `values` (in any order; a key given twice keeps its last value). Empty,
/// with the reason in `problem`, when a key or a text value holds bytes that are no UTF-8: JSON
/// cannot carry them, and a file that silently changed them would hand back other progress.
std::optional<std::string> ProgressFileText(const std::vector<Prefs::Entry>& values,
                                            std::string& problem);

struct ProgressFileRead {
  enum class Verdict {
    Ok,
    Damaged,  // no JSON, cut short, a checksum that does not match, a value of no store type
    Foreign,  // JSON, but no Kickshot progress file
    Newer,    // a version this build does not read yet
  };
  Verdict verdict = Verdict::Ok;
  /// For a refusal: what is wrong, as a player is told it ("the checksum does not match...").
  std::string problem;
  /// For Ok: the values, sorted by key.
  std::vector<Prefs::Entry> values;
};

/// Judges a progress file's text and, when it holds up, hands back its values.
ProgressFileRead ReadProgressFile(std::string_view text);

/// Writes `text` to `file` so that the file is either what it was or the whole new text, never
/// half of it: a temporary file beside it, flushed, then renamed over it, and the folder flushed.
/// False, with the reason in `error`, when that failed (nothing is left behind then).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string& error);

}  // namespace engine
