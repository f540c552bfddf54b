#pragma once

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// Paints a shaded soccer ball of the given radius in pixels, outline included.
void DrawSoccerBall(Canvas& canvas, Vec2 centre, float radius);
/// Writes ball and ball_shadow.
void PaintBallSprites(AssetWriter& out);

}  // namespace assetgen
