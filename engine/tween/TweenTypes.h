#pragma once
namespace engine {

class TypeRegistry;

/// Registers the tween module's component types (TweenOnStart; tweens themselves are requests,
/// not components).
void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace engine
