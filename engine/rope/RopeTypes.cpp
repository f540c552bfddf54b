/*
 * Registers Rope and RopeLink by name and marks Rope's sprite field as holding the name of a
 * SpritePtr resource.
 */
#include "engine/rope/RopeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeLink.h"

namespace engine {

void RegisterRopeTypes(TypeRegistry& registry) {
  registry.Register<Rope>("Rope");
  registry.MarkResourceName<SpritePtr>("Rope", "sprite");
  registry.Register<RopeLink>("RopeLink");
}

}  // namespace engine
