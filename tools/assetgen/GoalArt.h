#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes goal_net (frame and net mesh) and goal_glow (the halo shown when the ball goes in).
void PaintGoalSprites(AssetWriter& out);

}  // namespace assetgen
