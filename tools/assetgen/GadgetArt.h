#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the level gadgets: air_stream, bumper, the four balloons, ice_brick, the buzzers and
/// snow_doll.
void PaintGadgetSprites(AssetWriter& out);

}  // namespace assetgen
