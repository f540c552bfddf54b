#pragma once
// Registers the advertising components (facade, reward receiver, manager, privacy button and the
// ads object's setup) under their scene-data names.
#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterAdsTypes(engine::TypeRegistry& registry);

}  // namespace game
