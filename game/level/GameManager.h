#pragma once
// The level's bookkeeper: throws left, the running score (kept in the store under "Score"), the
// three counters on screen, and the two endings of a level. It decides nothing about physics or
// input: the launcher reports spent throws, the ball reports points, the goal net starts the
// completion.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class GameManager : public engine::Component {
 public:
  engine::Handle<engine::Object> pauseBtn;
  engine::Handle<engine::Text> ballCountText;
  engine::Handle<engine::Text> scoreCount;
  engine::Handle<engine::Text> levelCount;
  /// Input lock the launcher reads each frame; only the in-level help ever writes it (to false).
  static bool globalStop;
  /// The level's single instance, set as soon as the object is created.
  static engine::Handle<GameManager> Instance;
  engine::Handle<engine::Object> LevelCompletePage;
  engine::Handle<engine::Object> LevelFailPage;
  engine::Handle<engine::Object> PausePage;
  /// Read by the level-complete page through Instance; unused here.
  engine::Handle<engine::Object> ratePage;
  /// Throws left; the scene gives the starting value.
  int noOfBallToThrough = 0;
  /// The throws the level started with, kept when it starts: the count above only goes down.
  int throwsAtStart = 0;
  /// The seed the level's random numbers started from when it loaded.
  uint32_t levelSeed = 0;
  /// The throw-timer ring; may be empty.
  engine::Handle<engine::Object> TimerImage;

  static void Reflect(engine::TypeBuilder<GameManager>& t);

  void Awake() override;
  void Start() override;

  /// Asks the ad facade for the top banner, when there is a facade.
  void ShowBanner();
  /// Sets the throws from the stored "Level" by the game's bands; unknown levels keep the count.
  void SetNoOfBalls();
  /// Shows "Score" followed by the stored score.
  void CheckScore();
  /// Adds the points to the stored score and shows it.
  void SetScore(int val);
  /// Spends one throw; the last one starts the level-failed ending 0.25 s later.
  void DeductBall();
  /// Starts the level-failed ending after `val` seconds of game time.
  void LevelFailed(float val);
  /// The level-complete ending, as a sequence for its caller to host (the goal net hosts it, so
  /// it runs on after the ball is gone); the argument is ignored, the delays are fixed.
  engine::Task LevelCompelete(float val);
  /// The pause button: interstitial, pause page, time frozen.
  void ShowPausePage();
  /// Hides the pause button and the three counters once a result page is up.
  void HideGUIStuff();
  /// The code of the level's best run kept in the store ("" when none is kept).
  static std::string BestRunCode(int level);
  /// The global number of the numbered level being played ("Level5": 5); nothing in any other
  /// scene.
  static std::optional<int> SceneLevel(engine::World& world);
  // Entry points scene controls may bind to; they do nothing.
  void HidePausePage() {}
  void ButtonClick() {}
  void CheckModes() {}

 private:
  engine::Task FailSequence(float delay);
  // The throws of the win just scored, kept as the level's best run when they are.
  void KeepRunOfThisWin();
  void PlaySound(const std::string& clipName);
  // The line that says a recorded run is playing, not the player's own.
  void ShowReplayBanner(bool shown);

  std::string contentHash_;  // the level's, from its load
};

}  // namespace game
