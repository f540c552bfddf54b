#pragma once
namespace engine {

class TypeRegistry;

/// Registers the platform module's component types. Its services are static calls, so there are
/// none yet; the function keeps every module's registration alike.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace engine
