#pragma once
// Registers the components of a level's hints.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterHintTypes(engine::TypeRegistry& registry);

}  // namespace game
