#pragma once
// Registers the camera, screen-fitting, team-play, goal-net and dragging component types.
#include "engine/core/TypeRegistry.h"

namespace game {

/// Adds CameraManager, CameraScroller, ResolutionManager, CamAdjuster, PassTheBall,
/// TeamWorkMessage, NetManager and Drag.
void RegisterCameraTypes(engine::TypeRegistry& registry);

}  // namespace game
