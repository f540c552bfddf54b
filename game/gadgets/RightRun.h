#pragma once
// Glides along its own down axis (local -y), not along x as its name might suggest: unturned it
// moves straight down the screen, and with a rotation of 90 degrees to the right. 2 x
// slowDownTime units a second, without end: what stops it (a destroyer, the level's end) is
// level data.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/gadgets/Heading.h"

namespace game {

class RightRun : public engine::Component {
 public:
  static constexpr float kBaseSpeed = 2;  // units per second

  float slowDownTime = 1;  // factor on the base speed; 0 holds it in place

  static void Reflect(engine::TypeBuilder<RightRun>& t);
  void Update() override;

 private:
  Heading heading_;
};

}  // namespace game
