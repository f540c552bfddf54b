/*
 * Registers the hint components with the engine's type registry, each under a name equal to its
 * class name.
 */
#include "game/level/HintTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/HintGuide.h"
#include "game/level/HintOffer.h"
#include "game/level/HintTarget.h"

namespace game {

void RegisterHintTypes(engine::TypeRegistry& registry) {
  registry.Register<HintGuide>("HintGuide");
  registry.Register<HintOffer>("HintOffer");
  registry.Register<HintTarget>("HintTarget");
}

}  // namespace game
