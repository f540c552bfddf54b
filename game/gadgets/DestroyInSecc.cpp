/*
 * Reflect registers nothing, so the type has no settings to load.
 */
#include "game/gadgets/DestroyInSecc.h"

namespace game {

void DestroyInSecc::Reflect(engine::TypeBuilder<DestroyInSecc>&) {}

}  // namespace game
