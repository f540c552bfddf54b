#pragma once
// Registers the gadgets that spawn and move: the spawners (air stream, balloons, ice bricks,
// pipes) and the movers (pendulum, runners, turning wheel, upright seat).
#include "engine/core/TypeRegistry.h"

namespace game {

/// Adds AirBubbleLoader, BalloonLoaderL5, IceBrickLoader, PipeUpLoader, PendulumHalf, RightRun,
/// UpRun, RotateWith360, DownLookAt and BubbleS.
void RegisterMoverTypes(engine::TypeRegistry& registry);

}  // namespace game
