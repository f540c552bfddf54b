/*
 * Finishes plain shapes by stacking fills on the canvas, so the order of calls decides what stays
 * visible. DrawBody lays the outline, then leaves shading and highlight to DrawFill. Shadows and
 * glows are separate calls that belong before the body they sit behind.
 */
#include "tools/assetgen/Ink.h"

#include <algorithm>

namespace assetgen {

Look LookOf(Color fill, float outlineWidth, float gloss) {
  Color edge = Darker(fill, 0.55f);
  edge.r = std::min(1.0f, edge.r + 0.02f);
  return Look{fill, edge, outlineWidth, 0.18f, gloss};
}

void DrawFill(Canvas& canvas, const Shape& shape, const Look& look) {
  const Bounds& b = shape.Box();
  float h = std::max(4.0f, b.y1 - b.y0);
  canvas.Fill(shape, Linear({0, b.y0}, {0, b.y1}, Lighter(look.fill, look.shade),
                            Darker(look.fill, look.shade)));
  // A darker band along the bottom edge makes flat parts read as rounded.
  float band = std::clamp(h * 0.16f, 1.5f, 14.0f);
  // Taking away a copy moved up by band leaves just the bottom strip: a height of 50 gives 8 px,
  // while 100 would give 16 and is capped at 14.
  canvas.Fill(shape.Subtract(shape.Translate({0, -band})),
              WithAlpha(Darker(look.fill, 0.5f), 0.22f), 2);
  if (look.gloss <= 0) return;
  float inset = std::clamp(h * 0.07f, 1.0f, 6.0f);
  float drop = std::clamp(h * 0.22f, 2.0f, 30.0f);
  Shape crescent = shape.Grow(-inset).Subtract(shape.Translate({0, drop}));
  canvas.Fill(crescent,
              Linear({0, b.y0}, {0, b.y0 + drop + inset}, WithAlpha(kWhite, look.gloss),
                     WithAlpha(kWhite, look.gloss * 0.25f)),
              1.5f);
}

void DrawBody(Canvas& canvas, const Shape& shape, const Look& look) {
  // The grown silhouette must go first: the fill then covers its middle and leaves a rim
  // outlineWidth wide.
  if (look.outlineWidth > 0) canvas.Fill(shape.Grow(look.outlineWidth), look.outline);
  DrawFill(canvas, shape, look);
}

void DrawShadow(Canvas& canvas, const Shape& shape, Vec2 offset, float blur, float alpha) {
  canvas.Fill(shape.Translate(offset), Color{0.05f, 0.08f, 0.15f, alpha}, blur);
}

void DrawGlow(Canvas& canvas, const Shape& shape, Color color, float radius) {
  // Several nested soft layers give a falloff close to a real light bloom.
  for (int i = 3; i >= 1; --i) {
    // Widest layer first: radius 12 gives r = 12, 8, 4 and growth of 6, 4, 2.
    float r = radius * i / 3.0f;
    canvas.Fill(shape.Grow(r * 0.5f), WithAlpha(color, color.a * 0.28f), r);
  }
}

}  // namespace assetgen
