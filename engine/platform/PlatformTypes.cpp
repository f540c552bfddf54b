/*
 * Defines the platform module's registration hook, which leaves the registry untouched.
 */
#include "engine/platform/PlatformTypes.h"

namespace engine {

void RegisterPlatformTypes(TypeRegistry&) {}

}  // namespace engine
