#pragma once
// The goal net, on the net's trigger area: the only way to complete a level. When the ball enters
// it the net glows, the preview dots go, the ball is taken away and the level's completion
// starts. Points are not given here: they come from the ball's bounces.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class GameManager;

class NetManager : public engine::Component {
 public:
  /// The level, looked up at start.
  engine::Handle<GameManager> GameM;
  /// The net's glow, normally inactive; shown briefly when the ball enters.
  engine::Handle<engine::Object> glowEffect;

  /// Seconds the glow is shown.
  static constexpr double kGlowSeconds = 0.15;
  /// Seconds the ball stays after entering the net.
  static constexpr double kBallLinger = 0.25;

  static void Reflect(engine::TypeBuilder<NetManager>& t);

  void Start() override;
  void OnTriggerEnter2D(const engine::Trigger2D& trigger) override;

  /// Shows the glow for a moment.
  engine::Task GlowForEffect();
};

}  // namespace game
