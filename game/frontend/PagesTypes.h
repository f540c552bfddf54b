#pragma once
// Registers the world flow's menu, world selection and level pages under their scene-data names.
#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterPagesTypes(engine::TypeRegistry& registry);

}  // namespace game
