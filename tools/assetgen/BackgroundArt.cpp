#include "tools/assetgen/BackgroundArt.h"

#include <algorithm>

#include "tools/assetgen/Ink.h"
#include "tools/assetgen/Scenery.h"

namespace assetgen {

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 800;
constexpr int kStripHeight = 400;

Canvas Sky(std::vector<Stop> stops) {
  Canvas c(kWidth, kHeight);
  c.SetWrap(true, false);
  c.FillAll(LinearStops({0, 0}, {0, kHeight * 0.8f}, std::move(stops)));
  return c;
}

void DrawSun(Canvas& c, Vec2 at, float radius, Color core) {
  c.Fill(Shape::Circle(at, radius * 3),
         Radial(at, radius * 3, WithAlpha(core, 0.45f), WithAlpha(core, 0)));
  c.Fill(Shape::Circle(at, radius), core, 3);
}

// Clouds spread across the sky, leaving the sun clear.
void DrawClouds(Canvas& c, Rng& rng, int count, float top, float bottom, Color tint, float sunX) {
  for (int i = 0; i < count; ++i) {
    float x = (i + rng.Uniform(0.1f, 0.9f)) * kWidth / count;
    float y = rng.Uniform(top, bottom), size = rng.Uniform(130, 270);
    if (std::abs(x - sunX) < size * 0.5f + 140) continue;
    DrawCloud(c, {x, y}, size, tint);
  }
}

// Things standing along a skyline at irregular spacing; `plant` draws one at a foot point.
template <typename Plant>
void PlantAlong(Rng& rng, const Skyline& ground, float gapMin, float gapMax, Plant plant) {
  for (float x = rng.Uniform(0, gapMax); x < kWidth; x += rng.Uniform(gapMin, gapMax))
    plant(Vec2{x, ground(x) + 6});
}

void Sprinkle(Canvas& c, Rng& rng, const Skyline& ground, int count, float depthMax, Color color,
              float size) {
  for (int i = 0; i < count; ++i) {
    float x = rng.Uniform(0, kWidth);
    float y = ground(x) + rng.Uniform(8, depthMax);
    c.Fill(Shape::Ellipse({x, y}, size * rng.Uniform(0.7f, 1.3f), size * 0.6f), color, 1.2f);
  }
}

void Park(AssetWriter& out) {
  Rng rng(101);
  Canvas c = Sky({{0, Hex(0x3aa2ee)}, {0.6f, Hex(0x8fd3fb)}, {1, Hex(0xdff5ff)}});
  DrawSun(c, {1660, 140}, 52, Hex(0xfff6c8));
  DrawClouds(c, rng, 9, 70, 330, kWhite, 1660);
  Skyline far = RandomSkyline(rng, kWidth, 500, 46, 3);
  DrawLand(c, far, Hex(0xa3d9b1), Hex(0xc8ecd0), 3);
  Skyline mid = RandomSkyline(rng, kWidth, 590, 34, 3);
  PlantAlong(rng, mid, 40, 130, [&](Vec2 at) {
    DrawTree(c, at + Vec2{0, 10}, rng.Uniform(60, 100), Hex(0x57ad4f));
  });
  DrawLand(c, mid, Hex(0x78c46a), Hex(0xa6e08a));
  Skyline near = RandomSkyline(rng, kWidth, 690, 22, 3);
  DrawLand(c, near, Hex(0x55b04f), Hex(0x8ad970), 5);
  Sprinkle(c, rng, near, 260, 100, Hex(0x3f9a3e, 0.6f), 4);
  Sprinkle(c, rng, near, 90, 90, Hex(0xfff6a0), 2.2f);
  Sprinkle(c, rng, near, 70, 90, Hex(0xffffff), 2.2f);
  out.WriteSprite("bg_park", c);
}

void Snow(AssetWriter& out) {
  Rng rng(202);
  // A pale, cold winter sky, greyer than the park's summer blue.
  Canvas c = Sky({{0, Hex(0x8ca3d4)}, {0.6f, Hex(0xc6d6ee)}, {1, Hex(0xf0f5fc)}});
  DrawSun(c, {420, 150}, 44, Hex(0xfffbe8));
  DrawClouds(c, rng, 7, 80, 300, Hex(0xf4f8ff), 420);
  Peaks peaks = RandomPeaks(rng, kWidth, 580, 330, 7);
  c.FillBelow(peaks, [&](Vec2 p, float depth) {
    // Snow caps above a zigzag snow line, bare blue rock below; faces turned away from the
    // sun on the left are in shade.
    float zig = std::abs(Wrap(p.x, 56) - 28) - 14;
    float line = peaks.base - 150 + zig + 16 * std::sin(p.x * 0.013f);
    bool shaded = peaks(p.x + 1) > peaks(p.x - 1);
    Color rock = MixColor(Hex(0x9ab9dc), Hex(0x86a6cc), Clamp01(depth / 300));
    Color snow = depth < 3 ? kWhite : Hex(0xf4f8ff);
    Color face = p.y < line ? snow : rock;
    return shaded ? MixColor(face, Hex(0x6f8fc0), 0.22f) : face;
  });
  Skyline mid = RandomSkyline(rng, kWidth, 600, 30, 3);
  PlantAlong(rng, mid, 30, 110, [&](Vec2 at) {
    DrawPine(c, at + Vec2{0, 12}, rng.Uniform(70, 120), Hex(0x2f7d62), true);
  });
  DrawLand(c, mid, Hex(0xe1ecf8), kWhite, 5);
  Skyline near = RandomSkyline(rng, kWidth, 690, 22, 3);
  DrawLand(c, near, Hex(0xf3f8ff), kWhite, 5);
  Sprinkle(c, rng, near, 120, 100, Hex(0xbcd4ef, 0.7f), 5);
  for (int i = 0; i < 160; ++i)
    c.Fill(Shape::Circle({rng.Uniform(0, kWidth), rng.Uniform(0, 620)}, rng.Uniform(1.2f, 3.2f)),
           WithAlpha(kWhite, 0.85f), 1.5f);
  out.WriteSprite("bg_snow", c);
}

// Thin high streaks of cloud, all a hot dry sky has to offer.
void DrawWisps(Canvas& c, Rng& rng, int count, float top, float bottom, float sunX) {
  for (int i = 0; i < count; ++i) {
    float x = (i + rng.Uniform(0.1f, 0.9f)) * kWidth / count;
    float y = rng.Uniform(top, bottom), len = rng.Uniform(120, 260);
    if (std::abs(x - sunX) < len * 0.5f + 120) continue;
    c.Fill(Shape::Ellipse({x, y}, len / 2, 7, rng.Uniform(-0.04f, 0.04f)),
           WithAlpha(Hex(0xfff8ea), 0.45f), 8);
    c.Fill(Shape::Ellipse({x + len * 0.18f, y + 12}, len * 0.3f, 4), WithAlpha(Hex(0xfff8ea), 0.3f),
           6);
  }
}

void Desert(AssetWriter& out) {
  Rng rng(303);
  // A hot sky: dusty amber overhead, bleaching to a white haze at the horizon.
  Canvas c =
      Sky({{0, Hex(0xe9a35e)}, {0.4f, Hex(0xf6c486)}, {0.68f, Hex(0xfde2b2)}, {1, Hex(0xfff2d8)}});
  // A big white-hot sun with a wide glare round it.
  Vec2 sun{560, 210};
  c.Fill(Shape::Circle(sun, 330), Radial(sun, 330, Hex(0xfffbe8, 0.55f), Hex(0xfff4d0, 0)));
  DrawSun(c, sun, 78, Hex(0xfffdf2));
  DrawWisps(c, rng, 7, 60, 300, sun.x);
  Skyline rocks = RandomSkyline(rng, kWidth, 520, 80, 3);
  // Mesas: the land is cut off flat wherever it would rise above the plateau.
  auto mesa = [rocks](float x) { return std::max(rocks(x), 455.0f); };
  c.FillBelow(mesa, [](Vec2 p, float depth) {
    Color rock = MixColor(Hex(0xd27c52), Hex(0xb4603e), Clamp01(depth / 250));
    bool stripe = int(p.y) % 26 < 4;  // layered sandstone
    Color face = depth < 3 ? Hex(0xf2b184) : (stripe ? Darker(rock, 0.08f) : rock);
    // Far away and through the heat, the rock fades into the haze.
    return MixColor(face, Hex(0xffe6c4), 0.35f);
  });
  // Heat shimmer over the far land: faint wavering bands.
  for (int i = 0; i < 5; ++i) {
    float y = 560 + i * 9.0f;
    std::vector<Vec2> band;
    for (int k = 0; k <= 128; ++k) {
      float x = k * kWidth / 128.0f;
      band.push_back({x, y + 2 * std::sin(x * 2 * kPi * 24 / kWidth + i)});
    }
    c.Fill(Shape::Stroke(band, 1.6f), WithAlpha(Hex(0xfff4dc), 0.35f), 2);
  }
  Skyline mid = RandomSkyline(rng, kWidth, 610, 30, 3);
  PlantAlong(rng, mid, 120, 320, [&](Vec2 at) {
    DrawCactus(c, at + Vec2{0, 8}, rng.Uniform(60, 110), Hex(0x5aa860), rng.Below(2) == 0);
  });
  DrawLand(c, mid, Hex(0xf1c372), Hex(0xffe3a6), 5);
  Skyline near = RandomSkyline(rng, kWidth, 700, 20, 3);
  DrawLand(c, near, Hex(0xe8ad58), Hex(0xf9d386), 5);
  Sprinkle(c, rng, near, 220, 100, Hex(0xc98d3e, 0.5f), 3);
  out.WriteSprite("bg_desert", c);
}

// A transparent strip of a closer row of scenery, to scroll faster than the panorama behind.
Canvas Strip() {
  Canvas c(kWidth, kStripHeight);
  c.SetWrap(true, false);
  return c;
}

void FarStrips(AssetWriter& out) {
  Rng rng(404);
  Canvas park = Strip();
  Skyline parkLand = RandomSkyline(rng, kWidth, 300, 26, 3);
  PlantAlong(rng, parkLand, 30, 90, [&](Vec2 at) {
    DrawTree(park, at + Vec2{0, 12}, rng.Uniform(90, 150), Hex(0x4aa547));
  });
  DrawLand(park, parkLand, Hex(0x64b85a), Hex(0x98dd7c), 5);
  out.WriteSprite("bg_park_far", park);

  Canvas snow = Strip();
  Skyline snowLand = RandomSkyline(rng, kWidth, 300, 26, 3);
  PlantAlong(rng, snowLand, 25, 80, [&](Vec2 at) {
    DrawPine(snow, at + Vec2{0, 14}, rng.Uniform(110, 170), Hex(0x2a7358), true);
  });
  DrawLand(snow, snowLand, Hex(0xe8f1fb), kWhite, 5);
  out.WriteSprite("bg_snow_far", snow);

  Canvas desert = Strip();
  Skyline dunes = RandomSkyline(rng, kWidth, 300, 34, 3);
  PlantAlong(rng, dunes, 160, 380, [&](Vec2 at) {
    DrawCactus(desert, at + Vec2{0, 10}, rng.Uniform(110, 160), Hex(0x4e9e55), rng.Below(2) == 0);
  });
  DrawLand(desert, dunes, Hex(0xeeb964), Hex(0xffdc98), 5);
  out.WriteSprite("bg_desert_far", desert);
}

}  // namespace

void PaintBackgroundSprites(AssetWriter& out) {
  Park(out);
  Snow(out);
  Desert(out);
  FarStrips(out);
}

}  // namespace assetgen
