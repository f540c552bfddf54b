/*
 * Turns rectangles, grids of texture pieces and fans given in engine screen pixels into SDL draw
 * calls. Positions are mirrored first, while y still runs up, and then pass through ToTarget,
 * which flips y and, for rects, snaps the edges. Colour goes through SetTint for textured rects,
 * into the vertices for fans and into the renderer's draw colour for plain fills. Each method sets
 * the state it needs and does not restore it afterwards.
 */
#include "engine/ui/UiPainter.h"

#include <cmath>

#include "engine/render/DrawContext.h"

namespace engine {
namespace {

// Clamped first, so a channel outside 0..1 cannot wrap round in the byte; 0.5 gives 127.5, rounded
// to 128.
Uint8 ToByte(float channel) { return Uint8(std::lround(Clamp01(channel) * 255)); }

}  // namespace

Vec2 UiMirror::Apply(Vec2 p) const {
  return {x ? 2 * center.x - p.x : p.x, y ? 2 * center.y - p.y : p.y};
}

UiRect UiMirror::Apply(const UiRect& r) const {
  // Reflection swaps opposite edges, so the corners are sorted again to keep x0 <= x1 and y0 <=
  // y1.
  return UiRect::Spanning(Apply(Vec2{r.x0, r.y0}), Apply(Vec2{r.x1, r.y1}));
}

SDL_RendererFlip UiMirror::Flip() const {
  return SDL_RendererFlip((x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0));
}

UiPainter::UiPainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts,
                     FontMetrics& fonts, int targetHeight)
    : renderer_(renderer),
      textures_(textures),
      texts_(texts),
      fonts_(fonts),
      targetHeight_(targetHeight) {}

SDL_FRect UiPainter::ToTarget(const UiRect& screen) const {
  // The edges are rounded, not the width: a piece from 10.4 to 20.6 covers 10 to 21, and its
  // neighbour from 20.6 begins at 21. One from 10.1 to 10.4 comes out 0 wide, and the draw methods
  // skip it.
  float left = std::round(screen.x0), right = std::round(screen.x1);
  float top = std::round(targetHeight_ - screen.y1), bottom = std::round(targetHeight_ - screen.y0);
  return {left, top, right - left, bottom - top};
}

Vec2 UiPainter::ToTarget(Vec2 screen) const { return {screen.x, targetHeight_ - screen.y}; }

void UiPainter::DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const UiRect& screen,
                            Color tint, SDL_RendererFlip flip, bool opaqueTexture) {
  SDL_FRect dst = ToTarget(screen);
  if (!texture || dst.w <= 0 || dst.h <= 0) return;
  SetTint(texture, tint, opaqueTexture);
  // The plain copy is the fast path of the software renderer; flipping takes the slower one, so
  // only mirrored pictures pay for it.
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, texture, src, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, src, &dst, 0, nullptr, flip);
}

void UiPainter::DrawSpans(SDL_Texture* texture, int texelHeight, const std::vector<TextureSpan>& xs,
                          const std::vector<TextureSpan>& ys, Color tint, const UiMirror& mirror,
                          bool opaqueTexture) {
  SDL_RendererFlip flip = mirror.Flip();
  // In a texture 64 texels high, rows 0 to 16 from the bottom are read from SDL's y 48, 16 high.
  for (const TextureSpan& y : ys)
    for (const TextureSpan& x : xs) {
      // Rows count from the texture's bottom here and from its top in SDL.
      SDL_Rect src{x.srcFrom, texelHeight - y.srcTo, x.srcTo - x.srcFrom, y.srcTo - y.srcFrom};
      DrawTexture(texture, &src, mirror.Apply(UiRect{x.from, y.from, x.to, y.to}), tint, flip,
                  opaqueTexture);
    }
}

void UiPainter::FillSpans(const std::vector<TextureSpan>& xs, const std::vector<TextureSpan>& ys,
                          Color tint, const UiMirror& mirror) {
  SDL_SetRenderDrawBlendMode(renderer_, tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
  for (const TextureSpan& y : ys)
    for (const TextureSpan& x : xs) {
      SDL_FRect dst = ToTarget(mirror.Apply(UiRect{x.from, y.from, x.to, y.to}));
      if (dst.w > 0 && dst.h > 0) SDL_RenderFillRectF(renderer_, &dst);
    }
}

void UiPainter::DrawFan(SDL_Texture* texture, const UiRect& textureRect,
                        const std::vector<Vec2>& fan, Color tint, const UiMirror& mirror) {
  if (!texture || fan.size() < 3 || textureRect.width() <= 0 || textureRect.height() <= 0) return;
  // The tint goes into the vertex colours; the texture itself is left untinted.
  SetTint(texture, Color{1, 1, 1, 1});
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(fan.size());
  for (Vec2 p : fan) {
    // The texture coordinates come from the unmirrored point, so the picture turns with it.
    Vec2 at = ToTarget(mirror.Apply(p));
    float u = (p.x - textureRect.x0) / textureRect.width();
    float v = (textureRect.y1 - p.y) / textureRect.height();
    vertices.push_back({{at.x, at.y}, color, {u, v}});
  }
  std::vector<int> indices;
  // A fan of n points gives n - 2 triangles sharing point 0: five points give 0-1-2, 0-2-3 and
  // 0-3-4. The last point is not joined back to point 1, so a full circle has to repeat its first
  // rim point at the end.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    indices.push_back(0);
    indices.push_back(int(i));
    indices.push_back(int(i + 1));
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), indices.data(),
                     int(indices.size()));
}

}  // namespace engine
