#pragma once
// A shot record as a short text code a player can pass on: "KS1-" and Crockford base32 (digits
// and capitals without I, L, O, U; read back in either case, with O as 0 and I or L as 1) of a
// compact binary: the level, the seed of its random numbers, the first 48 bits of its content hash,
// the screen, the assists, the score at the win, and the throws as frame steps and points in
// eighths of a pixel. A CRC-32 at the end refuses a mistyped or cut code as damaged rather than
// playing something else.
#include <optional>
#include <string>
#include <string_view>

#include "game/common/ShotRecord.h"

namespace game {

inline constexpr std::string_view kReplayCodePrefix = "KS1-";
/// Hex digits of the content hash a code carries.
inline constexpr size_t kCodeHashDigits = 12;

/// The code of a record. Points are kept to an eighth of a pixel; the hash to its first digits.
std::string EncodeReplayCode(const ShotRecord& record);

struct DecodedReplayCode {
  std::optional<ShotRecord> record;  // contentHash holds the code's kCodeHashDigits hex digits
  std::string refusal;               // why there is no record: "damaged code", ...
};
/// Reads a code back; spaces, line breaks and dashes inside it are ignored.
DecodedReplayCode DecodeReplayCode(std::string_view text);

/// Whether the run of code `candidate` beats the run of code `kept` as a level's best run: fewer
/// throws, then more points. A code that does not read back never beats one that does, and
/// always loses to one that does.
bool IsBetterRun(std::string_view candidate, std::string_view kept);

}  // namespace game
