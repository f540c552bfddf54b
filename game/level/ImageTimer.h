#pragma once
// The throw-timer ring: while its object is active the ring empties by 0.05 every 0.135 s; it is
// never refilled, so each throw's countdown goes on from where the last one stopped.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SoccerBallMan;

class ImageTimer : public engine::Component {
 public:
  /// The object whose UI image is the ring.
  engine::Handle<engine::Object> FillTimer;

  static void Reflect(engine::TypeBuilder<ImageTimer>& t);

  void OnEnable() override;
  void Update() override;

 private:
  engine::Task Countdown();

  engine::Handle<SoccerBallMan> ballMan_;  // the figure found last frame, while it lasts
};

}  // namespace game
