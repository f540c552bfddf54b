#include "tools/assetgen/TerrainArt.h"

#include "tools/assetgen/Ink.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Scenery.h"

namespace assetgen {

namespace {

constexpr int kGroundWidth = 512;
constexpr int kGroundHeight = 128;
constexpr int kWall = 128;

struct GroundLook {
  Color top, rim, soil, soilDeep, stone;
  bool drips;  // snow hangs down in icicle-like drips instead of grass scallops
};

// The lower edge of the top layer: scallops (grass) or drips (snow), repeating across the strip.
float CoverEdge(float x, bool drips) {
  if (drips) {
    // Round lobes of snow hanging over the edge, meeting in small points.
    float k = Wrap(x, 32) / 32;
    return 30 + 9 * std::sqrt(std::sin(k * kPi)) + 3 * std::sin(x * 2 * kPi / 128);
  }
  return 30 + 6 * std::abs(std::sin(x * kPi / 32)) + 2 * std::sin(x * 2 * kPi / 256);
}

void DrawSoil(Canvas& c, Rng& rng, const GroundLook& look) {
  c.Fill(Shape::RoundRect({256, 80}, {256, 60}, 0),
         Linear({0, 20}, {0, float(kGroundHeight)}, look.soil, look.soilDeep));
  for (int i = 0; i < 40; ++i) {
    Vec2 at{rng.Uniform(0, kGroundWidth), rng.Uniform(50, 122)};
    float r = rng.Uniform(4, 9);
    Shape stone = Shape::Ellipse(at, r * 1.4f, r, rng.Uniform(-0.4f, 0.4f));
    DrawBody(c, stone, LookOf(MixColor(look.stone, look.soil, rng.Uniform(0, 0.4f)), 1.2f, 0.3f));
  }
  for (int i = 0; i < 260; ++i)
    c.Fill(Shape::Circle({rng.Uniform(0, kGroundWidth), rng.Uniform(40, 126)},
                         rng.Uniform(0.8f, 1.8f)),
           WithAlpha(Darker(look.soil, 0.35f), 0.5f));
}

void DrawCover(Canvas& c, Rng& rng, const GroundLook& look) {
  // Everything spans exactly the strip's width, so wrapped copies meet edge to edge.
  Shape band = Shape::RoundRect({256, 0}, {256, 60}, 0)
                   .Intersect(Shape([&](Vec2 p) { return p.y - CoverEdge(p.x, look.drips); },
                                    {0, 0, 512, 60}));
  DrawShadow(c, band, {0, 3}, 4, 0.3f);
  c.Fill(band.Grow(1.5f).Intersect(Shape::RoundRect({256, 40}, {256, 28}, 0)),
         Darker(look.top, 0.45f));
  c.Fill(band, Linear({0, 10}, {0, 44}, look.top, Darker(look.top, look.drips ? 0.22f : 0.15f)));
  c.Fill(Shape::RoundRect({256, 13}, {256, 3}, 0), look.rim, 2);
  // Tufts of grass or soft lumps of snow along the top edge.
  for (float x = 4; x < kGroundWidth; x += 16) {
    float h = rng.Uniform(5, 10);
    if (look.drips) {
      c.Fill(Shape::Ellipse({x, 12}, 9, h * 0.6f), look.rim);
    } else {
      c.Fill(Shape::Polygon(
                 {{x - 5, 14}, {x - 1, 14 - h}, {x + 1, 12}, {x + 4, 13 - h * 0.8f}, {x + 6, 14}}),
             look.rim);
    }
  }
}

void PaintGround(AssetWriter& out, const std::string& name, const GroundLook& look, uint64_t seed) {
  Rng rng(seed);
  Canvas c(kGroundWidth, kGroundHeight);
  c.SetWrap(true, false);
  DrawSoil(c, rng, look);
  DrawCover(c, rng, look);
  out.WriteSprite(name, c);
}

// A block of the wall with rounded corners, slightly varied in tint, shaded and highlighted.
void DrawBlock(Canvas& c, Rng& rng, Vec2 centre, Vec2 half, Color base, float gloss,
               float variation = 0.2f) {
  Color tint = MixColor(base, Darker(base, variation), rng.Uniform(0, 1));
  Shape block = Shape::RoundRect(centre, half - Vec2{2, 2}, 5);
  DrawFill(c, block, LookOf(tint, 0, gloss));
  c.Fill(block.Outline(0.8f), WithAlpha(Darker(base, 0.45f), 0.8f));
}

void PaintBrick(AssetWriter& out) {
  Rng rng(11);
  Canvas c(kWall, kWall);
  c.SetWrap(true, true);
  c.FillAll(Solid(Hex(0xe6d2b0)));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col)
      DrawBlock(c, rng, {col * 64.0f + (row % 2) * 32 + 32, row * 32.0f + 16}, {32, 16},
                Hex(0xc9603a), 0.25f);
  for (int i = 0; i < 60; ++i)
    c.Fill(Shape::Circle({rng.Uniform(0, kWall), rng.Uniform(0, kWall)}, rng.Uniform(0.8f, 1.6f)),
           WithAlpha(Hex(0x7a2e18), 0.35f));
  out.WriteSprite("wall_park", c);
}

void PaintIce(AssetWriter& out) {
  Rng rng(12);
  Canvas c(kWall, kWall);
  c.SetWrap(true, true);
  c.FillAll(Solid(Hex(0x7cc4ef)));
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      Vec2 centre{col * 64.0f + 32, row * 64.0f + 32};
      Shape block = Shape::RoundRect(centre, {30, 30}, 5);
      c.Fill(block,
             Linear(centre - Vec2{20, 30}, centre + Vec2{20, 30}, Hex(0xe2f6ff), Hex(0x9ad8fb)));
      c.Fill(block.Grow(-3).Outline(1), WithAlpha(kWhite, 0.55f));
      c.Fill(block.Outline(0.9f), Hex(0x4f9ed6));
      // Diagonal shine streaks and a hairline crack make it read as ice.
      c.Fill(Shape::Capsule(centre + Vec2{-18, 8}, centre + Vec2{6, -16}, 2.5f),
             WithAlpha(kWhite, 0.6f));
      c.Fill(Shape::Capsule(centre + Vec2{-8, 16}, centre + Vec2{14, -6}, 1.4f),
             WithAlpha(kWhite, 0.45f));
      Vec2 a = centre + Vec2{rng.Uniform(-10, 10), rng.Uniform(4, 14)};
      c.Fill(Shape::Stroke({a, a + Vec2{8, 5}, a + Vec2{12, 14}, a + Vec2{20, 16}}, 0.6f),
             WithAlpha(Hex(0x5c9ccc), 0.7f));
    }
  out.WriteSprite("wall_snow", c);
}

void PaintSandstone(AssetWriter& out) {
  Rng rng(13);
  Canvas c(kWall, kWall);
  c.SetWrap(true, true);
  c.FillAll(Solid(Hex(0xb98447)));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      Vec2 centre{col * 64.0f + (row % 2) * 24 + 32, row * 32.0f + 16};
      DrawBlock(c, rng, centre, {32, 16}, Hex(0xe8b872), 0.3f);
      c.Fill(Shape::Capsule(centre + Vec2{-24, 3}, centre + Vec2{24, 3}, 0.7f)
                 .Intersect(Shape::RoundRect(centre, {28, 12}, 4)),
             WithAlpha(Hex(0xa8723a), 0.45f));
    }
  for (int i = 0; i < 70; ++i)
    c.Fill(Shape::Circle({rng.Uniform(0, kWall), rng.Uniform(0, kWall)}, rng.Uniform(0.7f, 1.5f)),
           WithAlpha(Hex(0x8a5a2a), 0.4f));
  out.WriteSprite("wall_desert", c);
}

}  // namespace

void PaintTerrainSprites(AssetWriter& out) {
  PaintGround(out, "ground_park",
              {Hex(0x5cbf45), Hex(0x9be86a), Hex(0x9a6437), Hex(0x6e4222), Hex(0xb98a5e), false},
              21);
  PaintGround(out, "ground_snow",
              {Hex(0xf2f8ff), Hex(0xffffff), Hex(0x5d6d8c), Hex(0x3c4763), Hex(0x9fb0cc), true},
              22);
  PaintGround(out, "ground_desert",
              {Hex(0xf4cf7c), Hex(0xffe9ad), Hex(0xcf8e4a), Hex(0xa8652e), Hex(0xe5b070), false},
              23);
  PaintBrick(out);
  PaintIce(out);
  PaintSandstone(out);
}

}  // namespace assetgen
