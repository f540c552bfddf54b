#pragma once
// The component types of the render module, by the names scene data uses.
namespace engine {

class TypeRegistry;

/// Registers Camera, SpriteRenderer, MeshRenderer and TextMesh, and lets StaticState::ResetAll
/// forget the loaded pictures, sprites and shared materials.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
