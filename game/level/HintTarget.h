#pragma once
// Marks the object a level's first hint points at when it is not the goal: the gadget the
// solution's first throw must use (a bumper pit, a buzzer, a switch). Placed in the level's own
// scene; a level without one has the goal's mouth marked.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HintTarget : public engine::Component {
 public:
  /// Where the ring sits, from the object's position, in world units (the middle of a pit rather
  /// than its rim, say).
  engine::Vec2 offset{0, 0};

  static void Reflect(engine::TypeBuilder<HintTarget>& t);
};

}  // namespace game
