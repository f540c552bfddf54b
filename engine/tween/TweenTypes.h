#pragma once
namespace engine {

class TypeRegistry;

/// Registers the tween module's component types. Tweens are requests, not components, so there
/// are none yet; the function keeps every module's registration alike.
void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace engine
