#pragma once
// The unlock rules of both front-end flows over the saved-progress store. The pages call these
// and keep their own drawing, log lines and scene loads; everything a player keeps between runs
// goes through here.
//
// Two flows with separate keys: the world flow (world selection, world level pages, result pages
// with buttons) and the picked-object flow (mode page, level page and result pages whose controls
// are scene objects). Neither reads the other's progress keys; both share "Score" and
// "TotalScore". Stored numbers are used as they are, never clamped: a count of 21 or a
// "SelectMode" of 0 is legal data (see Levels.h). A number stored as text ("5", from
// `prefs set --string` or an older build) reads as that number. A count that is no count (text
// that is no whole number, or below 1) reads as absent, and the page that writes the count's
// first value repairs it, with a warning naming the key: the first level of a world and the Park
// world are always playable.
#include <optional>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "game/common/Levels.h"

namespace game {

class Progress {
 public:
  explicit Progress(engine::Prefs& prefs) : prefs_(prefs) {}

  // --- world flow: level pages ---

  /// A world's level page starting: its count key becomes 1 if it was never written or holds no
  /// count; a count stored as text is rewritten as the number.
  void StartWorldPage(int world);
  /// The single-list level page starting: "Unlock_Levels" becomes 1 if it was never written.
  void StartSingleListPage();
  /// How many levels of the world are open, counted locally ("Unlock_ParkLevels"...); 0 when
  /// never written or for a number that is no world.
  int LevelCount(int world) const;
  /// False when the world's count plus its offset (0, 20, 40) is less than the global number:
  /// on a fresh Park page level 1 is open and level 2 is not. The world's first level is open
  /// whatever the count holds. Always false for no world.
  bool IsWorldLevelOpen(int world, int globalLevel) const;
  /// Accepts an open level: writes it to the world's select key. False (nothing written) when
  /// the level is locked; the page then refuses it.
  bool ChooseWorldLevel(int world, int globalLevel);
  /// The single-list page's choice: open while "Unlock_Levels" is not less than the number;
  /// an accepted one is written to "SelectLevel".
  bool ChooseSingleListLevel(int globalLevel);

  // --- world flow: world selection ---

  /// The world selection being created: "UnlockModes" becomes 1 if never written, then the
  /// world rule runs, so worlds opened by play since the last visit show as open.
  void CreateWorldSelection();
  /// "UnlockModes": worlds 1 up to this number are open.
  int OpenWorldCount() const;
  /// Accepts world w unless "UnlockModes" is less than w (Park is always accepted); an accepted
  /// choice goes to "SelectMode". False (nothing written) when refused.
  bool ChooseWorld(int world);
  /// Whether the world's level page opens after the choice: Park always, Snow while Park has 20
  /// levels open, Desert while Snow has.
  bool IsWorldPageShown(int world) const;
  /// Whether world w opens for the player: its choice is accepted and its level page shows. A
  /// world's lock shows open exactly when this holds ("UnlockModes" 9 with nothing played opens
  /// Park only).
  bool IsWorldOpen(int world) const;

  // --- world flow: the level being played and its result ---

  /// The world in "SelectMode", or nullptr when it holds no world (0 on a fresh install).
  const WorldInfo* PlayedWorld() const;
  /// The global number in the select key of the world in "SelectMode" (the level label, the
  /// retry buttons); empty when "SelectMode" holds no world.
  std::optional<int> PlayedLevel() const;
  /// The next button: adds 1 to the select key of the world in "SelectMode" and returns the new
  /// number, with no bound at the world's end (Park 20 leads to 21). Empty, with nothing
  /// written, when "SelectMode" holds no world.
  std::optional<int> AdvanceToNextLevel();
  /// The level-complete page starting: folds the score into the total, then the unlock rule,
  /// then the world rule. Returns the new total.
  int CompleteWorldLevel();
  /// For Park, Snow, Desert in that order, whatever world was played: when the local number of
  /// the world's select key is at least its count, the count grows by 1. Completing the highest
  /// open level opens the next one; replaying an earlier one opens nothing.
  void ApplyUnlockRule();
  /// Park with 20 levels open makes "UnlockModes" 2; then Snow with 20 open makes it 3. Twenty,
  /// not 21: the next world opens with the last level of the one before, before it is played.
  void ApplyWorldRule();

  // --- both flows: the score ---

  /// A level starting: "Score" back to 0.
  void ResetScore();
  /// A scoring bounce: adds the points to "Score" and returns the new score.
  int AddScore(int points);
  /// "TotalScore" += "Score", on every completion, repeats included. Returns the new total.
  int AddScoreToTotal();

  // --- picked-object flow ---

  /// Mode 1 is always open; modes 2 and 3 once their lock key reads "false"; nothing else is.
  bool IsModeOpen(int mode) const;
  /// Writes an open mode to "ModeNo"; false (nothing written) for a locked one.
  bool ChooseMode(int mode);
  /// The level button named by its local number being picked: "Level" becomes that number plus
  /// the offset of "ModeNo" (read as 1 when absent; 0 offset for a value that is no mode).
  /// Returns the global number stored.
  int PickLevel(int localLevel);
  /// The level-complete page starting: "Level" grows by 1, the score is folded into the total,
  /// the new level's lock key under "ModeNo" (0 when absent) becomes "false", and modes 2 and 3
  /// open once "Level" passes 20 and 40. Returns the new "Level".
  int CompleteModeLevel();
  /// Whether the level page draws the mode's local level as locked: always open for local 1 (and
  /// below); otherwise locked unless its key under "ModeNo" reads "false". With "ModeNo" absent
  /// or no mode, every level from local 2 on is drawn locked.
  bool IsLevelDrawnLocked(int localLevel) const;

 private:
  /// An int key, or text holding a whole decimal number; the default for anything else.
  int Get(std::string_view key, int defaultValue = 0) const;
  /// A count key: as Get, but 0 (absent) for anything below 1.
  int Count(std::string_view key) const;
  /// Writes 1 to a count that is absent or no count, and a count held as text as its number.
  void EnsureCount(std::string_view key);
  void Set(std::string_view key, int value);

  engine::Prefs& prefs_;
};

}  // namespace game
