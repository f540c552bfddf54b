#pragma once
// Registers the assists' component types and hands the tweens the reduced motion assist.
#include "engine/core/TypeRegistry.h"

namespace game {

/// Adds AssistsPage and LeftHandedMirror, and has every tween from now on ask the assists in
/// force whether motion is to be cut short.
void RegisterAssistTypes(engine::TypeRegistry& registry);

}  // namespace game
