#pragma once
// A marker that scenes put on some buttons; it has no fields and does nothing.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ButtonBase : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<ButtonBase>&) {}
};

}  // namespace game
