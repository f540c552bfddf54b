/*
 * Builds random horizon curves and paints land, clouds and plants onto a canvas. RandomPeaks and
 * RandomSkyline store draws from the caller's generator in callable structs that return a y for an
 * x, the form DrawLand takes. Since the generator advances with each draw, reordering calls
 * changes the scenery for a given seed. The cloud and plant painters work in tenths of `size`,
 * offset from an anchor with negative y upward, and paint back to front.
 */
#include "tools/assetgen/Scenery.h"

#include "tools/assetgen/Ink.h"

namespace assetgen {

float Skyline::operator()(float x) const {
  float h = base;
  for (const Term& t : terms) {
    h -= t.amplitude * std::sin(2 * kPi * t.cycles * x / width + t.phase);
  }
  return h;
}

float Peaks::operator()(float x) const {
  float h = base;
  for (const Peak& p : peaks) {
    float dx = std::abs(x - p.x);
    // With width 1000 and a peak at 950, x = 20 is 930 away directly but 70 across the seam.
    dx = std::min(dx, width - dx);  // the range wraps round the edges
    // A tent with its tip rounded off over a few pixels.
    float slope = (base - p.top) / p.halfWidth;
    // 900 is 30 squared, so the offset is 0 at the peak and the curve touches p.top exactly; at dx
    // = 40 it is 20.
    float tip = std::sqrt(dx * dx + 900.0f) - 30.0f;
    // Smaller y is higher, so the tallest flank wins at each x.
    h = std::min(h, p.top + tip * slope);
  }
  return h;
}

Peaks RandomPeaks(Rng& rng, float width, float base, float rise, int count) {
  Peaks range{base, width, {}};
  for (int i = 0; i < count; ++i) {
    // Each peak keeps to the middle of its own slot: with width 1000 and count 4, peak 1 lands
    // between 300 and 450.
    float x = (i + rng.Uniform(0.2f, 0.8f)) * width / count;
    float top = base - rise * rng.Uniform(0.5f, 1.0f);
    range.peaks.push_back({x, top, rng.Uniform(0.8f, 1.2f) * width / count});
  }
  return range;
}

Skyline RandomSkyline(Rng& rng, float width, float base, float amplitude, int count) {
  Skyline s{base, width, {}};
  int cycles = 2;
  for (int i = 0; i < count; ++i) {
    s.terms.push_back({amplitude, cycles, rng.Uniform(0, 2 * kPi)});
    amplitude *= 0.5f;
    // Cycles must stay whole for the ends to meet: 2 leads to 4 or 5, then to 8 to 11.
    cycles = cycles * 2 + rng.Below(2);
  }
  return s;
}

void DrawLand(Canvas& c, const std::function<float(float)>& top, Color color, Color rim,
              float rimWidth) {
  Color deep = Darker(color, 0.18f);
  c.FillBelow(top, [=](Vec2, float depth) {
    // The rim fades only 40% of the way to the land colour before switching to it, which keeps its
    // lower edge visible.
    if (depth < rimWidth) return MixColor(rim, color, Clamp01(depth / rimWidth) * 0.4f);
    return MixColor(color, deep, Clamp01((depth - rimWidth) / 260));
  });
}

void DrawCloud(Canvas& c, Vec2 at, float size, Color tint) {
  float u = size / 10;
  Shape puff = Shape::UnionAll({
      Shape::RoundRect(at + Vec2{0, 1.2f * u}, {4.6f * u, 1.3f * u}, 1.3f * u),
      Shape::Circle(at + Vec2{-2.6f * u, 0.4f * u}, 1.8f * u),
      Shape::Circle(at + Vec2{-0.6f * u, -0.9f * u}, 2.6f * u),
      Shape::Circle(at + Vec2{2.0f * u, -0.2f * u}, 2.0f * u),
      Shape::Circle(at + Vec2{3.6f * u, 1.0f * u}, 1.3f * u),
  });
  Color shadow = MixColor(tint, Hex(0x9cb8d8), 0.45f);
  c.Fill(puff.Translate({0, 0.6f * u}), WithAlpha(shadow, 0.55f), 2);
  c.Fill(puff,
         Linear(at + Vec2{0, -3 * u}, at + Vec2{0, 2.5f * u}, tint, MixColor(tint, shadow, 0.6f)));
  // Cutting away a copy moved right and down leaves a highlight along the upper left.
  c.Fill(puff.Grow(-0.45f * u).Subtract(puff.Translate({0.3f * u, 0.9f * u})),
         WithAlpha(kWhite, 0.6f), 2);
}

void DrawTree(Canvas& c, Vec2 base, float size, Color leaves) {
  float u = size / 10;
  Shape trunk = Shape::Tapered(base, base + Vec2{0, -5 * u}, 0.75f * u, 0.5f * u);
  DrawBody(c, trunk, LookOf(Hex(0x8a5a34), std::max(1.0f, 0.25f * u), 0.1f));
  Shape crown = Shape::UnionAll({Shape::Circle(base + Vec2{0, -6.8f * u}, 2.9f * u),
                                 Shape::Circle(base + Vec2{-1.9f * u, -5.2f * u}, 2.1f * u),
                                 Shape::Circle(base + Vec2{2.0f * u, -5.4f * u}, 2.2f * u)});
  DrawBody(c, crown, LookOf(leaves, std::max(1.0f, 0.3f * u), 0.28f));
  c.Fill(Shape::Circle(base + Vec2{-0.9f * u, -7.6f * u}, 0.9f * u), WithAlpha(kWhite, 0.2f), 2);
}

void DrawPine(Canvas& c, Vec2 base, float size, Color needles, bool snowy) {
  float u = size / 10;
  DrawBody(c, Shape::RoundRect(base + Vec2{0, -1 * u}, {0.6f * u, 1.2f * u}, 0.3f * u),
           LookOf(Hex(0x7a5233), std::max(1.0f, 0.2f * u), 0));
  // Tiers go bottom to top, each 4.2u high but only 2.6u above the last, so each overlaps the one
  // below.
  for (int tier = 0; tier < 3; ++tier) {
    float y = base.y - (2 + tier * 2.6f) * u;
    float half = (3.4f - tier * 0.8f) * u;
    Shape t = Shape::Polygon({{base.x - half, y}, {base.x + half, y}, {base.x, y - 4.2f * u}})
                  .Grow(0.35f * u);
    DrawBody(c, t, LookOf(needles, std::max(1.0f, 0.25f * u), 0.15f));
    if (snowy) {
      // Snow lies on the upper part of each tier down to a wavy line.
      auto snowLine = [=](float x) {
        // Measuring the wave from base.x in units of u gives the same snow pattern at any position
        // or size.
        return y - 2.2f * u + 0.45f * u * std::sin((x - base.x) / u * 2.4f);
      };
      c.Fill(
          t.Grow(-0.1f * u).Subtract(Shape::Below(snowLine, base.x - half, base.x + half, y + u)),
          Hex(0xf6faff));
    }
  }
}

void DrawCactus(Canvas& c, Vec2 base, float size, Color skin, bool twoArms) {
  float u = size / 10;
  // The arms start on the trunk's axis, so their joints vanish inside the union.
  std::vector<Shape> parts = {
      Shape::Capsule(base + Vec2{0, -0.6f * u}, base + Vec2{0, -8.8f * u}, 1.25f * u),
      Shape::Stroke({base + Vec2{0, -3.6f * u}, base + Vec2{2.6f * u, -3.6f * u},
                     base + Vec2{2.6f * u, -6.6f * u}},
                    0.8f * u)};
  if (twoArms)
    parts.push_back(Shape::Stroke({base + Vec2{0, -4.8f * u}, base + Vec2{-2.3f * u, -4.8f * u},
                                   base + Vec2{-2.3f * u, -7.2f * u}},
                                  0.75f * u));
  Shape cactus = Shape::UnionAll(parts);
  DrawBody(c, cactus, LookOf(skin, std::max(1.0f, 0.25f * u), 0.25f));
  // Ribs running up the trunk.
  for (float dx : {-0.45f, 0.45f})
    c.Fill(Shape::Capsule(base + Vec2{dx * u, -1.2f * u}, base + Vec2{dx * u, -8.6f * u}, 0.12f * u)
               .Intersect(cactus),
           WithAlpha(Darker(skin, 0.35f), 0.6f));
}

}  // namespace assetgen
