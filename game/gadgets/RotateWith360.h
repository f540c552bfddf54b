#pragma once
// Turns without end about its own axis, 20 degrees a second (a full turn every 18 s): the
// turning wheel. Children turn with it; one that must stay upright carries DownLookAt.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class RotateWith360 : public engine::Component {
 public:
  static constexpr float kSpeed = 20;  // degrees per second, counter-clockwise

  static void Reflect(engine::TypeBuilder<RotateWith360>& t);
  void Update() override;
};

}  // namespace game
