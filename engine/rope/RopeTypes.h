#pragma once
// Registers the rope components under the names scene data uses.
namespace engine {

class TypeRegistry;

/// Rope and RopeLink (whose "Break" operation is reached by Object::SendMessage).
void RegisterRopeTypes(TypeRegistry& registry);

}  // namespace engine
