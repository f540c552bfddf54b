#pragma once

#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

/// A skyline made of sine waves whose periods divide the picture width, so it tiles.
struct Skyline {
  struct Term {
    float amplitude;
    int cycles;
    float phase;
  };
  float base = 0;
  float width = 1;
  std::vector<Term> terms;

  /// The height of the land's top edge at x, in pixels from the top.
  float operator()(float x) const;
};

/// A mountain range of pointed peaks with rounded tips, wrapping around the picture width.
struct Peaks {
  struct Peak {
    float x, top, halfWidth;
  };
  float base = 0;
  float width = 1;
  std::vector<Peak> peaks;

  float operator()(float x) const;
};

/// `count` peaks spread evenly with random heights between base - rise and base - 0.5 rise.
Peaks RandomPeaks(Rng& rng, float width, float base, float rise, int count);

/// Rolling hills of `count` random waves, each half as tall and about twice as busy as the last.
Skyline RandomSkyline(Rng& rng, float width, float base, float amplitude, int count);

/// Paints land under a skyline: a light rim along the top, darker with depth.
void DrawLand(Canvas& c, const std::function<float(float)>& top, Color color, Color rim,
              float rimWidth = 4);
/// A puffy flat-bottomed cloud, `size` px wide, centred at `at`.
void DrawCloud(Canvas& c, Vec2 at, float size, Color tint);
/// A round broadleaf tree standing at `base`, `size` px tall.
void DrawTree(Canvas& c, Vec2 base, float size, Color leaves);
/// A pine of stacked tiers, optionally with snow on each tier.
void DrawPine(Canvas& c, Vec2 base, float size, Color needles, bool snowy);
/// A saguaro cactus with one or two arms.
void DrawCactus(Canvas& c, Vec2 base, float size, Color skin, bool twoArms);

}  // namespace assetgen
