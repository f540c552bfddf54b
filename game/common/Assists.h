#pragma once
// Assists: the player's own settings that make the game easier to read or to hold, kept in the
// store and in force from the frame they change. A replay carries the assists its run was played
// with and plays with those, whatever the player watching has chosen.
//
//   exact preview   the dots follow the ball's own gravity (it flies at half the world's), where
//                   the game's preview draws the full world gravity; off unless chosen
//   aim sensitivity the drag that gives a full shot, in percent of the usual: 100 is the game as
//                   made, 50 needs half the drag for the same shot, 150 half as much again
//   left-handed     the level's buttons mirrored to the other side of the screen
//   reduced motion  pop-ups appear without bouncing and camera moves are shortened
#include <optional>
#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

inline constexpr std::string_view kAssistExactPreview = "AssistExactPreview";
inline constexpr std::string_view kAssistAimSensitivity = "AssistAimSensitivity";
inline constexpr std::string_view kAssistLeftHanded = "AssistLeftHanded";
inline constexpr std::string_view kAssistReducedMotion = "AssistReducedMotion";

inline constexpr int kDefaultAimSensitivity = 100;
inline constexpr int kMinAimSensitivity = 50;
inline constexpr int kMaxAimSensitivity = 200;

struct Assists {
  bool exactPreview = false;
  int aimSensitivity = kDefaultAimSensitivity;  // percent of the usual drag for a full shot
  bool leftHanded = false;
  bool reducedMotion = false;

  /// The displacement factor for the launcher: 100 / aimSensitivity (less drag, more shot).
  float DragFactor() const;

  bool operator==(const Assists&) const = default;
};

/// The assists kept in the store (defaults for keys never set; out-of-range values read as the
/// nearest allowed one).
Assists LoadAssists(const engine::Prefs& prefs);
/// Writes all four assists to the store; false when the store refused a set.
bool SaveAssists(engine::Prefs& prefs, const Assists& assists);

/// The assists in force: a replay's own while one plays (SetAssistsOverride), otherwise the
/// store's (defaults without a store).
Assists CurrentAssists();
/// While set, CurrentAssists answers these instead of the store's; cleared with nullopt.
void SetAssistsOverride(std::optional<Assists> assists);

}  // namespace game
