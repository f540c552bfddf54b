#pragma once
// A marker that some bubble pieces carry in level data; it does nothing, and a scene may hold it
// without effect.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BubbleS : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<BubbleS>& t);
};

}  // namespace game
