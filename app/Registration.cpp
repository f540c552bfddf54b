#include "app/Registration.h"

namespace app {

// Each module adds its registration call here as it lands (render, ui, physics, game...), so
// scene files can name every type the build has.
void RegisterAllTypes() {}

// The rendering module plugs its window and offscreen display, tap targets and screenshots in
// here; until then a run draws nothing and window runs are refused.
RunHooks DefaultRunHooks() { return {}; }

}  // namespace app
