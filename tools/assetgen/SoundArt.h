#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the short effects (bounce, kick, goal, fail, level_complete, button, level_unlocked)
/// and the same clips again under the names the game code loads them by.
void PaintSoundEffects(AssetWriter& out);

}  // namespace assetgen
