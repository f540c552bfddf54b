#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// How a cartoon part is finished: a soft dark outline, a top-to-bottom shade and a glossy
/// highlight along its top edge, the look of every object in the game.
struct Look {
  Color fill;
  Color outline;
  float outlineWidth = 3;
  /// How much lighter the top and darker the bottom are, 0..1.
  float shade = 0.18f;
  /// Opacity of the white highlight crescent.
  float gloss = 0.35f;
};

/// The usual look of a fill colour: outline a darker shade of the same hue.
Look LookOf(Color fill, float outlineWidth = 3, float gloss = 0.35f);

/// Paints a shape with outline, shading and highlight.
void DrawBody(Canvas& canvas, const Shape& shape, const Look& look);
/// Paints only the shaded fill and highlight, no outline (parts that sit inside another).
void DrawFill(Canvas& canvas, const Shape& shape, const Look& look);
/// A blurred dark copy of a shape, moved by offset, for contact and drop shadows.
void DrawShadow(Canvas& canvas, const Shape& shape, Vec2 offset, float blur, float alpha);
/// A soft halo of colour around a shape, fading out over `radius` pixels.
void DrawGlow(Canvas& canvas, const Shape& shape, Color color, float radius);

}  // namespace assetgen
