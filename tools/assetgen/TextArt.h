#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the score pop-ups (score_100 ...) and the KICKSHOT logo.
void PaintTextSprites(AssetWriter& out);

}  // namespace assetgen
