#pragma once
// The level-complete page of the world flow. The level activates it once after a goal; it folds
// the level's score into the total, opens the next level and world by the progress rules, and
// either asks for a rating (once a run, early in the Park) or shows the result ads.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/ResultsTypes.h"

namespace engine {
class World;
}

namespace game {

/// Lights the first `stars` of the row's children "Star1".."Star3" (full star) and dims the rest
/// (the empty star), UI images and sprites alike. A row without those children shows nothing.
void ShowStarRow(engine::World& world, engine::Object* row, int stars);

/// The stars of the level just won, kept as the level's best when they beat it, with the log
/// line that names them; nothing outside a numbered level. Both flows' complete pages call it as
/// they first open, before their save. A replayed win shows its stars and keeps nothing.
std::optional<int> EarnStarsOfThisWin(engine::World& world);

/// The complete pages' replay controls, for both flows: plays the level's best run from its
/// start, and puts its code on the clipboard. Without a best run kept they log why and do
/// nothing.
void ReplayBestRun(engine::World& world);
void CopyBestRunCode(engine::World& world);
/// The level being shown has a best run kept.
bool HasBestRun(engine::World& world);

class LevelCompleteScript : public engine::Component {
 public:
  /// "Total Score : " and the new total.
  engine::Handle<engine::Text> resultText;
  /// "LevelScore :" and the level's score.
  engine::Handle<engine::Text> LevelScore;
  engine::Handle<engine::Object> Title;
  engine::Handle<engine::Object> frame;
  engine::Handle<engine::Object> Home;
  engine::Handle<engine::Object> Ls;
  engine::Handle<engine::Object> Next;
  /// "Star1".."Star3": the stars earned this time lit, the others dimmed.
  engine::Handle<engine::Object> Stars;
  /// The controls that replay the level's best run and copy its code; shown when one is kept.
  engine::Handle<engine::Object> Replay;
  engine::Handle<engine::Object> CopyCode;
  /// The rating prompt has been asked for in this run; never saved, false at launch.
  static bool rateShown;

  static void Reflect(engine::TypeBuilder<LevelCompleteScript>& t);

  /// Each opening: banner hidden, parts grown in, then the rating prompt or, 1.2 s later, the
  /// result ads.
  void OnEnable() override;
  /// Once, after the first opening: the score lines, the total, the unlock and world rules.
  /// Their commit is handed to the store's thread; it is durable before the counts are drawn.
  void Start() override;
  /// Waits for that commit, if it is not over, before the page's second frame.
  void Update() override;

  /// The next level of the world being played; nothing loads without a world in "SelectMode".
  /// A next level that is not built stores nothing and leads to the world's level page.
  void NextBtn();
  /// Back to the main menu.
  void HomeBtn();
  /// The maker's store page.
  void MGBtn();
  /// Plays the level's best run from the level's start; a tap ends it and comes back here.
  void ReplayBtn();
  /// The best run's code to the clipboard, to pass on.
  void CopyCodeBtn();

  // The store address is read while the level loads, so the more-games press reads no file.
  void OnSceneLoaded() override;

 private:
  // Reached by name from the delayed call, hence registered though private.
  void ShowAd();
  void AskForRating();
  void FinishSave();
  // Either count drawn at a size that shows: the page was not made to grow in.
  bool CountsVisible() const;

  engine::Prefs::PendingSave pendingSave_;
  engine::Prefs* savingTo_ = nullptr;  // set while a commit of the page's counts is under way
  uint64_t savedFrom_ = 0;             // the frame it was handed over in
};

}  // namespace game
