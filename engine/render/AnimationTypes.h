#pragma once
// The animation component types, by the names scene data uses.
namespace engine {

class TypeRegistry;

/// Registers Animation and Animator, and lets StaticState::ResetAll forget the loaded clips and
/// controllers.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
