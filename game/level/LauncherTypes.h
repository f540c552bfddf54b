#pragma once
// Registers the launcher's component types (launcher, handle, ball, figures, moving-dot belt).
#include "engine/core/TypeRegistry.h"

namespace game {

/// Adds BallSoccer, DragPoint, SoccerBallMan, MyPlayerSoccer, DotSlider and ForwardDots.
void RegisterLauncherTypes(engine::TypeRegistry& registry);

}  // namespace game
