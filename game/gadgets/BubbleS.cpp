/*
 * Reflect is empty, so the type registers no fields or operations.
 */
#include "game/gadgets/BubbleS.h"

namespace game {

void BubbleS::Reflect(engine::TypeBuilder<BubbleS>&) {}

}  // namespace game
