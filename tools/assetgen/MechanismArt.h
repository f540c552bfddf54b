#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the moving parts: pipe_straight, pipe_corner, pipe_end, pendulum_arm,
/// pendulum_weight, runner, belt_dot and rope_link.
void PaintMechanismSprites(AssetWriter& out);

}  // namespace assetgen
