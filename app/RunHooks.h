#pragma once
// The points where drawing plugs into a run. The run itself (frame loop, input scripts) knows no
// renderer: the rendering and UI modules fill these in DefaultRunHooks() (app/Registration.cpp),
// and a hook left empty has a plain fallback, so a build without a renderer still runs headless.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {
class World;
}

namespace app {

/// What a display is asked to set up for a run.
struct DisplaySettings {
  bool headless = false;  // offscreen picture instead of a window
  int width = 1280, height = 800;
  // What the simulated ad network of the run is chosen from.
  std::optional<std::filesystem::path> adsFile;
  std::filesystem::path contentRoot;
  double frameSeconds = 1.0 / 60.0;
};

/// Sets up drawing for the run, typically by adding the render system to the world. Returns
/// false with `error` set when it cannot (no video device, for instance).
using AttachDisplay =
    std::function<bool(engine::World&, const DisplaySettings&, std::string& error)>;
/// Sees every SDL event of a window run before the input does (full-screen toggle, resizing).
using WindowEventHook = std::function<void(engine::World&, const SDL_Event&)>;
/// The centre of the named UI element or scene object, in engine screen pixels (origin bottom
/// left, y up, as cameras project); nothing when no such thing is on screen.
using TapResolver =
    std::function<std::optional<engine::Vec2>(engine::World&, std::string_view name)>;
/// Whether the level's launcher would take a press now (armed, nothing in flight, input open):
/// what a script's "wait ready" waits for.
using ReadyProbe = std::function<bool(engine::World&)>;
/// Saves the last frame drawn as a PNG at the path (logging any failure itself).
using ScreenshotHook = std::function<void(engine::World&, const std::filesystem::path&)>;

struct RunHooks {
  AttachDisplay attachDisplay;  // empty: nothing is drawn, and window runs are refused
  WindowEventHook windowEvent;  // empty: events go to the input only
  TapResolver locate;           // empty: every tap logs that its target cannot be located
  ScreenshotHook screenshot;    // empty: a screenshot logs a warning that it needs a renderer
  ReadyProbe launcherReady;     // empty: a "wait ready" ends at once
};

}  // namespace app
