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

// The snow's walls are dressed stone with snow lying on every ledge: solid and matt, so the
// glassy ice slabs beside them stand out as the slippery ones.
void PaintSnowStone(AssetWriter& out) {
  Rng rng(12);
  Canvas c(kWall, kWall);
  c.SetWrap(true, true);
  c.FillAll(Solid(Hex(0x56637e)));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      Vec2 centre{col * 64.0f + (row % 2) * 32 + 32, row * 32.0f + 16};
      DrawBlock(c, rng, centre, {32, 16}, Hex(0x9aa8c0), 0.15f, 0.18f);
      // A drift along the top of the block, hanging over its face in soft lobes.
      float top = centre.y - 14, left = centre.x - 29, right = centre.x + 29;
      float phase = rng.Uniform(0, 2 * kPi);
      Shape drift = Shape(
                        [=](Vec2 p) {
                          float lobe =
                              5 + 2.5f * std::abs(std::sin((p.x - left) * kPi / 14 + phase));
                          return p.y - (top + lobe);
                        },
                        {left, top - 4, right, top + 9})
                        .Intersect(Shape::RoundRect({centre.x, top + 2}, {29, 7}, 4));
      c.Fill(drift.Translate({0, 1.5f}), WithAlpha(Hex(0x34405a), 0.45f), 2);
      c.Fill(drift, Linear({0, top}, {0, top + 8}, kWhite, Hex(0xdce8f6)));
    }
  for (int i = 0; i < 50; ++i)
    c.Fill(Shape::Circle({rng.Uniform(0, kWall), rng.Uniform(0, kWall)}, rng.Uniform(0.8f, 1.6f)),
           WithAlpha(Hex(0x3f4a63), 0.4f));
  out.WriteSprite("wall_snow", c);
}

// A slab of ice: glassy pale cyan with a bright top edge, long diagonal shine streaks and a few
// glints, the look of something a ball will skate on. The streaks wrap round, so a slab of any
// length repeats it without a seam.
void PaintIceSlab(AssetWriter& out) {
  Rng rng(14);
  Canvas c(kWall, kWall);
  c.SetWrap(true, false);
  c.FillAll(LinearStops({0, 0}, {0, float(kWall)},
                        {{0, Hex(0xdff8ff)}, {0.3f, Hex(0xa4e4fa)}, {1, Hex(0x5fb9e8)}}));
  // Clear depth: a paler diagonal band inside the ice.
  c.Fill(Shape::Polygon({{20, 128}, {70, 128}, {150, 0}, {100, 0}}),
         WithAlpha(Hex(0xf4feff), 0.35f), 6);
  for (float x : {18.0f, 82.0f}) {
    c.Fill(Shape::Capsule({x, 104}, {x + 44, 22}, 6), WithAlpha(kWhite, 0.8f), 2);
    c.Fill(Shape::Capsule({x + 20, 110}, {x + 50, 54}, 2.6f), WithAlpha(kWhite, 0.65f), 1.5f);
  }
  // Hairline cracks deep in the ice.
  for (int i = 0; i < 2; ++i) {
    Vec2 a{rng.Uniform(0, kWall), rng.Uniform(60, 100)};
    c.Fill(Shape::Stroke({a, a + Vec2{10, 8}, a + Vec2{14, 20}, a + Vec2{26, 24}}, 0.9f),
           WithAlpha(Hex(0x4a98c8), 0.6f));
  }
  // Four-pointed glints.
  for (Vec2 g : {Vec2{50, 36}, Vec2{112, 84}}) {
    c.Fill(Shape::Polygon({g + Vec2{0, -9}, g + Vec2{2, -2}, g + Vec2{9, 0}, g + Vec2{2, 2},
                           g + Vec2{0, 9}, g + Vec2{-2, 2}, g + Vec2{-9, 0}, g + Vec2{-2, -2}}),
           kWhite);
  }
  // A bright polished top with a crisp blue edge, and a deep blue underside.
  c.Fill(Shape::RoundRect({64, 2}, {64, 2}, 0), Hex(0x3f93cf));
  c.Fill(Shape::RoundRect({64, 7}, {64, 3}, 0), WithAlpha(kWhite, 0.95f));
  c.Fill(Shape::RoundRect({64, 125}, {64, 3}, 0), Hex(0x3f93cf));
  out.WriteSprite("ice_slab", c);
}

// A bed of loose sand: pale and soft, the top heaped in low lumps, the face rippled by the wind
// and sprinkled with grains; nothing like the hard, jointed sandstone.
void PaintSandBed(AssetWriter& out) {
  Rng rng(15);
  Canvas c(kWall, kWall);
  c.SetWrap(true, false);
  auto surface = [](float x) {
    return 7 + 2.5f * std::sin(x * 2 * kPi / 64) + 1.5f * std::sin(x * 2 * kPi / 32 + 1.3f);
  };
  Shape bed([surface](Vec2 p) { return surface(p.x) - p.y; }, {0, 0, float(kWall), float(kWall)});
  c.Fill(
      bed,
      LinearStops(
          {0, 4}, {0, float(kWall)},
          {{0, Hex(0xfff1cf)}, {0.15f, Hex(0xf6e0ab)}, {0.8f, Hex(0xe9c888)}, {1, Hex(0xcfa462)}}));
  // Wind ripples: each a soft shadow line under a lit crest, waving a whole number of times
  // across the tile.
  for (int i = 0; i < 5; ++i) {
    float y = 30 + i * 21.0f;
    float phase = rng.Uniform(0, 2 * kPi);
    std::vector<Vec2> crest, trough;
    for (int k = 0; k <= 32; ++k) {
      float x = k * 4.0f - 2;
      float wave = 3.5f * std::sin(x * 2 * kPi / 64 + phase);
      crest.push_back({x, y + wave});
      trough.push_back({x, y + wave + 3.5f});
    }
    c.Fill(Shape::Stroke(trough, 2.4f), WithAlpha(Hex(0xbf9552), 0.6f), 2);
    c.Fill(Shape::Stroke(crest, 1.3f), WithAlpha(Hex(0xfffae6), 0.7f), 1.5f);
  }
  for (int i = 0; i < 140; ++i) {
    Vec2 at{rng.Uniform(0, kWall), rng.Uniform(14, kWall - 2)};
    bool dark = rng.Below(3) > 0;
    c.Fill(Shape::Circle(at, rng.Uniform(0.6f, 1.3f)),
           dark ? WithAlpha(Hex(0xb08a4c), 0.5f) : WithAlpha(kWhite, 0.6f));
  }
  // The soft top: a lit rim that follows the lumps, no hard edge line; underneath, the sand
  // darkens where it lies packed and damp.
  c.Fill(bed.Subtract(bed.Translate({0, 3})), WithAlpha(kWhite, 0.7f), 2);
  c.Fill(Shape::RoundRect({64, 126}, {64, 2}, 0), Hex(0xa67b40));
  out.WriteSprite("sand_bed", c);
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
  PaintSnowStone(out);
  PaintSandstone(out);
  PaintIceSlab(out);
  PaintSandBed(out);
}

}  // namespace assetgen
