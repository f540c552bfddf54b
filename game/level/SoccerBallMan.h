#pragma once
// The ball of one throw (a copy of the template "BallSoccer", tagged "SoccerBall"). Every bounce
// sounds and earns points by speed; it breaks the rope links it hits; it remembers which launcher
// threw it and that launcher's figures, for the camera lead and for passes in team play.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody2D;
class AudioSource;
}  // namespace engine

namespace game {

class BallSoccer;
class GameManager;

/// Points a bounce at a speed earns and the pop-up that shows them; none below speed 3.
struct BouncePoints {
  int points = 0;
  const char* popUp = nullptr;
};

class SoccerBallMan : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> CurrentballPlayer =
      std::vector<engine::Handle<engine::Object>>(2);
  engine::Handle<BallSoccer> currentBallPoint;
  engine::Handle<engine::Rigidbody2D> thisRigidbody;
  engine::Handle<GameManager> GameM;
  int followVal = 0;  // camera lead in world units, +5 or -5
  engine::Handle<engine::AudioSource> ballBounceAudio;

  /// Seconds a score pop-up stays.
  static constexpr double kPopUpLife = 1.5;

  static void Reflect(engine::TypeBuilder<SoccerBallMan>& t);

  /// Points for a bounce at `speed` m/s (truncated to whole m/s first).
  static BouncePoints PointsForSpeed(float speed);

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Plays the bounce sound unless it is still sounding.
  void PlaySound();
  /// Awards the points of this bounce and shows their pop-up at the ball.
  void LoadScore();
  /// True (and the pass is made) when `meObj`, a figure the ball touched, belongs to another rig.
  bool ShouldPass(engine::Object& meObj);
};

}  // namespace game
