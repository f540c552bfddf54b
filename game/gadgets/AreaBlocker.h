#pragma once
// An invisible area that takes the ball away: the ball is removed at once, the camera goes back
// to the launcher, and the launcher re-arms 0.55 s later with one throw spent. The re-arm runs
// on the area, so that the launcher's own clean-up of the same ball does not also run it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BallSoccer;

class AreaBlocker : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<AreaBlocker>& t);

  void Start() override;
  void OnTriggerEnter2D(const engine::Trigger2D& trigger) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct PendingReArm {
    engine::SequenceId sequence;
    engine::Handle<BallSoccer> launcher;
  };
  // The area goes (or is switched off) while a re-arm waits: the launcher takes it over.
  void HandOverReArms();

  std::vector<PendingReArm> pending_;
};

}  // namespace game
