#include "engine/tween/TweenTypes.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry&) {}

}  // namespace engine
