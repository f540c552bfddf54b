#pragma once
// Registers the advertising components (facade, reward receiver, manager) under their
// scene-data names.
#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterAdsTypes(engine::TypeRegistry& registry);

}  // namespace game
