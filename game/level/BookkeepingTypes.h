#pragma once
// Registers the level's bookkeeping components (level manager, pause page, restart, throw timer,
// in-level help) under their scene-data names.
#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterBookkeepingTypes(engine::TypeRegistry& registry);

}  // namespace game
