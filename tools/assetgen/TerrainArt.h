#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the tileable ground strips (ground_park, ground_snow, ground_desert) and wall
/// textures (wall_park brick, wall_snow ice, wall_desert sandstone).
void PaintTerrainSprites(AssetWriter& out);

}  // namespace assetgen
