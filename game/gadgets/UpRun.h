#pragma once
// Glides along its own up axis (local +y), 2 x slowDownTime units a second, without end: what
// stops it (a destroyer, the level's end) is level data. Turned, it glides the way it faces.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/gadgets/Heading.h"

namespace game {

class UpRun : public engine::Component {
 public:
  static constexpr float kBaseSpeed = 2;  // units per second

  float slowDownTime = 1;  // factor on the base speed; 0 holds it in place

  static void Reflect(engine::TypeBuilder<UpRun>& t);
  void Update() override;

 private:
  Heading heading_;
};

}  // namespace game
