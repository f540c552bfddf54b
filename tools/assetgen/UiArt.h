#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the menu and HUD pieces: buttons, the 9-slice panel, stars, lock, page dots, level
/// tiles, the timer ring and the aiming pieces (preview_dot, aim_arrow, offscreen_indicator).
void PaintUiSprites(AssetWriter& out);

}  // namespace assetgen
