#pragma once
// The one place where the modules of the game hook into the program: their component types, and
// the display that draws frames.
#include "app/RunHooks.h"

namespace app {

/// Registers every engine and game component type in the global type registry.
void RegisterAllTypes();

/// The drawing hooks of this build (see RunHooks.h); empty ones until a renderer is linked in.
RunHooks DefaultRunHooks();

}  // namespace app
