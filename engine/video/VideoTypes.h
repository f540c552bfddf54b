#pragma once
// The video component types, by the names scene data uses.
namespace engine {

class TypeRegistry;

/// Registers VideoPlayer, and lets StaticState::ResetAll forget the loaded clips.
void RegisterVideoTypes(TypeRegistry& registry);

}  // namespace engine
