#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the moving parts: pipe_straight, pipe_corner, pipe_end, pendulum_arm,
/// pendulum_weight, runner, belt_dot, rope_link, and the spawners' and wheel's pieces:
/// air_blower, turning_wheel, upright_seat, spawn_chute and runner_lift.
void PaintMechanismSprites(AssetWriter& out);

}  // namespace assetgen
