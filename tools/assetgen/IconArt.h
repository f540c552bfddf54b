#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// A five-pointed star with rounded points, `radius` px to its tips.
Shape StarShape(Vec2 centre, float radius);
/// Writes the white outlined pictograms that sit on buttons: icon_pause, icon_play, ...
void PaintIconSprites(AssetWriter& out);

}  // namespace assetgen
