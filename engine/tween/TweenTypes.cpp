/*
 * Registers TweenOnStart under the type name that scene data uses for it.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenOnStart.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& registry) { registry.Register<TweenOnStart>("TweenOnStart"); }

}  // namespace engine
