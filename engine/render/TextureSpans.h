#pragma once
// How a texture is laid over a rectangle, one axis at a time: each span maps a stretch of the
// rectangle (world units from the pivot) to a stretch of texels (counted from the texture's left
// or bottom edge). A picture stretched once, tiled, nine-sliced or scrolled with wrap-around is a
// list of spans per axis; DrawContext::DrawSpans draws every pairing of the two lists.
#include <vector>

namespace engine {

struct TextureSpan {
  float from = 0, to = 0;      // world units along the axis
  int srcFrom = 0, srcTo = 0;  // texels from the left / bottom edge
};

/// The whole texture stretched over [from, to].
std::vector<TextureSpan> StretchedSpans(float from, float to, int texels);
/// Copies of the texture, `tile` world units each, from `from` onward; the last one cut short.
std::vector<TextureSpan> TiledSpans(float from, float to, float tile, int texels);
/// Nine-slice along one axis: the edges keep their size (`edge0`, `edge1` world units for
/// `border0`, `border1` texels) and the middle stretches; edges shrink when they do not fit.
std::vector<TextureSpan> SlicedSpans(float from, float to, float edge0, float edge1, int border0,
                                     int border1, int texels);
/// The texture coordinates offset .. offset + scale (in texture sizes) over [from, to], wrapping
/// around at every whole texture.
std::vector<TextureSpan> WrappedSpans(float from, float to, float offset, float scale, int texels);

}  // namespace engine
