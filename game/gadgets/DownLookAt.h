#pragma once
// Keeps its object upright (world rotation 0) whatever its parent does: the seats of a turning
// wheel. It acts in its frame step, after its parent's (parents come first in a frame).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class DownLookAt : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<DownLookAt>& t);
  void Update() override;
};

}  // namespace game
