#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the tileable panoramas bg_park, bg_snow, bg_desert (sky to foreground hills) and the
/// transparent parallax strips bg_park_far, bg_snow_far, bg_desert_far.
void PaintBackgroundSprites(AssetWriter& out);

}  // namespace assetgen
