#pragma once
// The launcher on a launch point (tagged "BallPoint"): press, drag back and release to throw a
// fresh ball from here. While aiming it previews the shot with a row of dots and an arrow, swaps
// the two player figures when the path turns back behind the launch point, and after a throw it
// watches the ball, cleans it up and re-arms for the next throw.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class GameManager;

class BallSoccer : public engine::Component {
 public:
  engine::Handle<engine::Object> MyPlayerObj1;            // figure for shots toward increasing x
  engine::Handle<engine::Object> MyPlayerObj2;            // figure for shots toward decreasing x
  std::string TrajectoryPointPrefeb = "TrajectoryPoint";  // template of one preview dot
  std::string BallPrefb = "BallSoccer";                   // template of the ball
  engine::Handle<engine::Object> ball;
  bool isPressed = false;
  bool isBallThrown = false;
  float power = 25;
  int numOfTrajectoryPoints = 60;
  std::vector<engine::Handle<engine::Object>> trajectoryPoints;
  engine::Handle<engine::Object> arrowDirection;
  engine::Handle<GameManager> GameM;
  engine::Handle<engine::Object> LastObj;
  bool shouldSwitchByPass = true;
  bool isCreated = false;
  bool startGame = false;
  engine::Handle<engine::Object> startPos;
  engine::Handle<engine::Object> dragObj;
  engine::Vec3 currentpos;
  engine::Handle<engine::Object> target;
  engine::Vec3 v_diff;
  float atan2 = 0;
  std::vector<engine::Handle<engine::Object>> currentPlayerObj =
      std::vector<engine::Handle<engine::Object>>(2);
  engine::Vec3 startPosition;

  /// Seconds between the kick animation and the launch.
  static constexpr double kKickDelay = 0.15;
  /// Seconds a thrown ball may live before it is cleaned up and costs a throw.
  static constexpr double kBallLifetime = 6;
  /// Pixels the pointer must travel while held before an aim begins.
  static constexpr float kAimThreshold = 5;
  /// Launch force per unit of preview velocity (one physics step long).
  static constexpr float kForceFactor = 3.55f;
  /// Ball mass per second of physics step, so that the one-step force gives the ball exactly the
  /// preview velocity: (power * 3.55 * d) / m * step = power * d.
  static constexpr float kMassPerStep = kForceFactor;

  static void Reflect(engine::TypeBuilder<BallSoccer>& t);

  void OnEnable() override;
  void Start() override;
  /// The arrow and the row of preview dots of every launcher in the level are made while it
  /// loads and wait put away: sixty copies of a template are more work than any frame of play
  /// should do.
  void OnSceneLoaded() override;
  void Update() override;

  /// Preview velocity in m/s for a handle moved from `to` back to `from` (world units).
  engine::Vec2 GetForceFrom(engine::Vec3 from, engine::Vec3 to) const;
  /// Launch force in N, applied for one physics step, for the same displacement.
  engine::Vec2 GetForceFrom2(engine::Vec3 from, engine::Vec3 to) const;

  /// Makes the (inactive) ball of the coming throw at the launcher.
  void createBall();
  /// Kick animation now, launch `val` seconds later.
  engine::Task throwBall(float val);
  /// After `val` seconds, removes `ballObj` if it is still there and re-arms with a throw spent.
  engine::Task CallResetForDestroy(float val, engine::Handle<engine::Object> ballObj);
  /// Re-arm that spends one throw, 0.55 s from now. Other objects may host it (area blockers).
  engine::Task ResetToThroughAgain();
  /// Re-arm at once without spending a throw (a pass handed the ball here).
  void ResetToThrough();
  /// Flips the figures unless this launcher keeps its figures on a pass.
  void SwitchToPos();
  /// Flips the figures whatever the settings (a buzzer asks).
  void SwitchByBuzzer();
  /// Creates the preview dots and accepts input 0.01 s later.
  engine::Task StartTrijectroryPoints();

  /// Destroys the preview dots, those shown and those put away; false when none were shown.
  bool RemoveTrijectoryPoints();
  /// Places the dots along the ballistic path from `start` (world) with `velocity` (m/s, z
  /// ignored), then runs the figure swap test.
  void setTrajectoryPoints(engine::Vec3 start, engine::Vec3 velocity);
  /// Turns the arrow toward the nearest dot.
  void ArrowDirectionHandle();
  /// Swaps the figures when the path's far end lies more than 5 units behind the launch point
  /// on the side the shown figure faces.
  void CheckRPointToSwitchPlayer();
  /// Pauses input, re-bases the aim at the handle 0.1 s later, resumes 0.2 s after that.
  engine::Task RecreateTrijectory(int val);

 private:
  // The arrow and a put-away row, unless the launcher has them already.
  void MakeAhead();
  void CreateArrow();
  void CreateTrajectoryDots();
  // Takes the dots out of view and keeps them for the next aim; false when none were shown.
  bool PutAwayTrajectoryDots();
  void AimStep();
  // Ends the aim; when one was under way, kicks and launches with the pull from `from` to `to`.
  void Release(engine::Vec3 from, engine::Vec3 to);
  bool Kicking() const;
  void FlipFigures();
  // Re-bases the aim after a swap unless a figure asks the launcher to stay put.
  void ReBase();
  bool FigureShouldNotAdjust(const engine::Handle<engine::Object>& figure) const;
  bool SoccerBallInPlay() const;
  engine::Vec3 HandlePosition() const;
  engine::Object* Child(std::string_view name) const;

  // The kick of the last release, until its launch step has run.
  engine::SequenceId kick_ = 0;
  // The pull the coming launch uses, taken at the release.
  engine::Vec3 launchFrom_, launchTo_;
  // The pull the dots show now: where the aim began and where the handle was at the last placement.
  engine::Vec3 shownFrom_, shownTo_;
  // The dots of the last aim, out of view since the re-arm, waiting for the next press.
  std::vector<engine::Handle<engine::Object>> spareDots_;
};

}  // namespace game
