#pragma once
// A player figure of a rig. In team play a ball reaching a figure of another rig is passed to
// that rig; a rolling "ButtonOpener" object that reaches a figure stops dead.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class MyPlayerSoccer : public engine::Component {
 public:
  engine::Handle<engine::Object> BallPointMe;  // the launch point of this figure's rig
  // The camera does not jump to this figure's side and a swap does not re-base the aim.
  bool shouldNotAdjust = false;

  static void Reflect(engine::TypeBuilder<MyPlayerSoccer>& t);

  void OnTriggerEnter2D(const engine::Trigger2D& trigger) override;
};

}  // namespace game
