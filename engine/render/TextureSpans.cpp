#include "engine/render/TextureSpans.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A runaway tile size or texture scale must not turn one renderer into millions of copies.
constexpr int kMaxSpans = 512;

// Rounds a texel range, keeping at least one texel so that a sliver of the surface is never left
// empty.
TextureSpan MakeSpan(float from, float to, float texelFrom, float texelTo, int texels) {
  int a = std::clamp(int(std::lround(texelFrom)), 0, texels - 1);
  int b = std::clamp(int(std::lround(texelTo)), a + 1, texels);
  return {from, to, a, b};
}

}  // namespace

std::vector<TextureSpan> StretchedSpans(float from, float to, int texels) {
  if (to <= from || texels <= 0) return {};
  return {{from, to, 0, texels}};
}

std::vector<TextureSpan> TiledSpans(float from, float to, float tile, int texels) {
  if (to <= from || texels <= 0 || tile <= 0) return {};
  std::vector<TextureSpan> spans;
  for (float x = from; x < to && spans.size() < kMaxSpans; x += tile) {
    float end = std::min(x + tile, to);
    spans.push_back(MakeSpan(x, end, 0, (end - x) / tile * texels, texels));
  }
  return spans;
}

std::vector<TextureSpan> SlicedSpans(float from, float to, float edge0, float edge1, int border0,
                                     int border1, int texels) {
  if (to <= from || texels <= 0) return {};
  border0 = std::clamp(border0, 0, texels);
  border1 = std::clamp(border1, 0, texels - border0);
  float length = to - from, edges = edge0 + edge1;
  if (edges > length && edges > 0) {
    edge0 *= length / edges;
    edge1 *= length / edges;
  }
  std::vector<TextureSpan> spans;
  float m0 = from + edge0, m1 = to - edge1;
  if (edge0 > 0 && border0 > 0) spans.push_back({from, m0, 0, border0});
  if (m1 > m0 && texels - border1 > border0) spans.push_back({m0, m1, border0, texels - border1});
  if (edge1 > 0 && border1 > 0) spans.push_back({m1, to, texels - border1, texels});
  return spans;
}

std::vector<TextureSpan> WrappedSpans(float from, float to, float offset, float scale, int texels) {
  if (to <= from || texels <= 0 || scale <= 0) return {};
  // Only the fraction matters; dropping the whole part keeps a long-running scroll precise.
  offset -= std::floor(offset);
  scale = std::min(scale, float(kMaxSpans));
  std::vector<TextureSpan> spans;
  float end = offset + scale, perUnit = (to - from) / scale;
  for (float u = offset; u < end && spans.size() < kMaxSpans;) {
    float whole = std::floor(u);
    float next = std::min(whole + 1, end);
    // Float error can leave u a hair below a whole number; step over such empty slivers.
    if (next - u > 1e-6f) {
      spans.push_back(MakeSpan(from + (u - offset) * perUnit, from + (next - offset) * perUnit,
                               (u - whole) * texels, (next - whole) * texels, texels));
    }
    u = next;
  }
  return spans;
}

}  // namespace engine
