/*
 * Exposes the marker's offset by name to the type registry.
 */
#include "game/level/HintTarget.h"

namespace game {

void HintTarget::Reflect(engine::TypeBuilder<HintTarget>& t) {
  t.Field("offset", &HintTarget::offset);
}

}  // namespace game
