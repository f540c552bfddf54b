#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the two footballers, player1_* and player2_*: an idle pose and four kick frames
/// each, pivot at the feet.
void PaintPlayerSprites(AssetWriter& out);

}  // namespace assetgen
