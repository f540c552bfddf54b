#pragma once
// Where on the screen a named thing is, for input scripts ("tap PlayButton") and tools: the
// centre of the active UI element with that object name, or else of the active scene object with
// that name as the main camera sees it (the middle of its sprite, of its 3D box collider, or its
// position, whichever it has first).
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class World;

/// The point in top-left pixel coordinates, as a screenshot reads; nothing when no active UI
/// element or object has that name, or a scene object is named but there is no main camera.
std::optional<Vec2> LocateOnScreen(World& world, std::string_view name);
/// The same point in engine screen pixels (bottom-left origin, y up).
std::optional<Vec2> LocateInEnginePixels(World& world, std::string_view name);

}  // namespace engine
