#pragma once
namespace engine {

class TypeRegistry;

/// Registers the audio module's component types (AudioSource) with the registry.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
