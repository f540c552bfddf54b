#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the level gadgets: air_stream, air_bubble, bumper, the four balloons, ice_brick, the buzzers
/// (buzzer_orange unpressed, buzzer_green pressed) and buzzer_indicator, snow_doll, spikes,
/// slow_pad, vanishing_block and vanishing_piece, blocking_area, switch_block, rope_0 to rope_3.
void PaintGadgetSprites(AssetWriter& out);

}  // namespace assetgen
