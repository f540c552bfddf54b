#pragma once
// The game camera of a level (on the main camera, tagged "MainCamera"). It moves along x only:
// the first level of a run opens with a slow pan from the right end of its travel toward the
// launcher; then it keeps the active launch point in view while the player aims and follows the
// ball in flight while the ball is inside the level's bounds. A ball higher than y = 8 is off the
// top of the screen, so an indicator shows where it is. The camera also brings in the level's
// sound object and the screen fitting. With the reduced motion assist the opening pan and the
// drift behind the ball are quicker and so shorter; the opening's input delay stays as it is.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CameraManager : public engine::Component {
 public:
  /// The off-screen ball indicator; a copy of "indicatorCam" when the scene gives none.
  engine::Handle<engine::Object> arrowCam;
  /// What the camera follows: the active launch point or the ball.
  engine::Handle<engine::Object> targetObj;
  /// Right end of the travel in world x, and where the camera starts.
  float maxBoundery = 0;
  /// Left end; equal to maxBoundery means the level has no bounds.
  float minBoundery = 0;
  /// Opens the launcher's input 3 s after the first camera of the run started; never cleared,
  /// so only the first level played gets the opening pan and the input delay.
  static bool isStart;
  /// Side of the launch point the opening pan aims at: it ends at launch point x + minusVal * 5.
  float minusVal = 1;

  /// Seconds after start before the opening pan gives way and input opens.
  static constexpr double kOpeningSeconds = 3;
  /// A ball above this height is off screen and gets the indicator.
  static constexpr float kIndicatorHeight = 8;
  /// The indicator's depth, in front of the level.
  static constexpr float kIndicatorZ = -2.53f;

  static void Reflect(engine::TypeBuilder<CameraManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  /// One frame of following: the opening pan, the launch point or the ball.
  void FollowStuff();
  /// Follows the active ball (tagged "SoccerBall"), if there is one.
  void FollowBall();
  /// Follows the launch point again.
  void FollowPlayer();
  /// Hides the indicator and follows the active launch point (tagged "BallPoint"), if any.
  void FindBallPoint();
  /// True when the level has no bounds or the object's x lies within them (ends included).
  bool isInBounder(const engine::Object& object) const;
  /// Adds the screen fitting to this camera.
  void CheckResolution();
  /// Finds or makes the level's sound object and hangs it under the main camera.
  void LoadSoundBg();
  /// Raises the indicator by the screen fitting's ResolutionManager::arrowYpos.
  void AdjustArrowPos();

 private:
  engine::Task OpeningTimer();
  void PanToLaunchPoint(float dt);
  void KeepLaunchPointInView(engine::Object& launchPoint);
  void FollowFlyingBall(engine::Object& ball, float dt);
  void SetX(float x);
};

}  // namespace game
