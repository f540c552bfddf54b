#pragma once
// The few movements of the picked-object pages: their parts shrink away when the page is left.
#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Writes the clips (animations/) and the controllers (animators/) the pages' animators play:
/// "picked_leave" shrinks its own object to nothing, "picked_board_leave" the child "Board";
/// both start when the integer "Index" becomes 1.
void PaintPageMotions(AssetWriter& out);

}  // namespace assetgen
