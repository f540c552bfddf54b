#pragma once
// Kept so that level data naming it still loads; it does nothing.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class DestroyInSecc : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<DestroyInSecc>& t);
};

}  // namespace game
