#include "engine/render/DrawContext.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PiecePictures.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) { return Uint8(std::lround(Clamp01(channel) * 255)); }

}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts,
                         const Camera& camera, int width, int height, PiecePictures* pictures)
    : renderer_(renderer),
      textures_(textures),
      texts_(texts),
      camera_(camera),
      width_(width),
      height_(height),
      eye_(camera.transform().position().xy()),
      ppu_(camera.PixelsPerUnit(height)),
      pictures_(pictures) {}

Vec2 DrawContext::WorldToTarget(Vec2 world) const {
  // Engine screen pixels have y up from the bottom edge; SDL counts rows down from the top.
  Vec2 screen = (world - eye_) * ppu_ + Vec2(width_ * 0.5f, height_ * 0.5f);
  return {screen.x, height_ - screen.y};
}

bool DrawContext::Snap(const LocalRect& rect, const Placement& at, SDL_FRect& dst,
                       SDL_FPoint& center) const {
  Vec2 p = WorldToTarget(at.pivot);
  float left = std::round(p.x + rect.x0 * ppu_), right = std::round(p.x + rect.x1 * ppu_);
  float top = std::round(p.y - rect.y1 * ppu_), bottom = std::round(p.y - rect.y0 * ppu_);
  if (right <= left || bottom <= top) return false;
  dst = {left, top, right - left, bottom - top};
  center = {p.x - left, p.y - top};
  return true;
}

void DrawContext::DrawPiece(SDL_Texture* texture, const SDL_Rect* src, const LocalRect& rect,
                            const Placement& at) {
  SDL_FRect dst;
  SDL_FPoint center;
  if (!Snap(rect, at, dst, center)) return;
  float angle = -at.rotation;  // SDL turns clockwise on its y-down target
  if (!OnScreen(dst, center, angle)) return;
  ++piecesDrawn_;
  int flip = (at.flipX ? SDL_FLIP_HORIZONTAL : 0) | (at.flipY ? SDL_FLIP_VERTICAL : 0);
  // The plain copy is much cheaper on the software renderer than the rotating one.
  if (flip == 0 && std::fmod(angle, 360.0f) == 0) {
    SDL_RenderCopyF(renderer_, texture, src, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, texture, src, &dst, angle, &center, SDL_RendererFlip(flip));
  }
}

void DrawContext::DrawSpans(SDL_Texture* texture, int texelHeight,
                            const std::vector<TextureSpan>& xs, const std::vector<TextureSpan>& ys,
                            const Placement& at) {
  for (const TextureSpan& y : ys) {
    for (const TextureSpan& x : xs) {
      SDL_Rect src;
      LocalRect rect;
      Pair(x, y, texelHeight, at, src, rect);
      DrawPiece(texture, &src, rect, at);
    }
  }
}

void DrawContext::Pair(const TextureSpan& x, const TextureSpan& y, int texelHeight,
                       const Placement& at, SDL_Rect& src, LocalRect& rect) {
  // Rows count from the texture's bottom here and from its top in SDL.
  src = {x.srcFrom, texelHeight - y.srcTo, x.srcTo - x.srcFrom, y.srcTo - y.srcFrom};
  rect = {x.from, y.from, x.to, y.to};
  if (at.flipX) rect = rect.MirroredX();
  if (at.flipY) rect = rect.MirroredY();
}

void DrawContext::DrawSpansSteady(const void* owner, const void* image, SDL_Texture* texture,
                                  int texelHeight, const std::vector<TextureSpan>& xs,
                                  const std::vector<TextureSpan>& ys, const Placement& at) {
  // A turned picture of pieces would be turned and resampled as a whole, not piece by piece,
  // which does not give the same pixels.
  if (!pictures_ || std::fmod(at.rotation, 360.0f) != 0 || xs.empty() || ys.empty()) {
    DrawSpans(texture, texelHeight, xs, ys, at);
    return;
  }
  std::vector<DrawnPiece> pieces;
  pieces.reserve(xs.size() * ys.size());
  for (const TextureSpan& y : ys) {
    for (const TextureSpan& x : xs) {
      SDL_Rect src;
      LocalRect rect;
      Pair(x, y, texelHeight, at, src, rect);
      SDL_FRect dst;
      SDL_FPoint center;
      if (!Snap(rect, at, dst, center) || !OnScreen(dst, center, 0)) continue;
      pieces.push_back({src, SDL_Rect{int(dst.x), int(dst.y), int(dst.w), int(dst.h)}});
    }
  }
  int flip = (at.flipX ? SDL_FLIP_HORIZONTAL : 0) | (at.flipY ? SDL_FLIP_VERTICAL : 0);
  // One piece at its texture's own size is already a plain copy; a picture of it gains nothing.
  if (pieces.size() == 1 && pieces[0].src.w == pieces[0].dst.w &&
      pieces[0].src.h == pieces[0].dst.h && flip == 0) {
    DrawSpans(texture, texelHeight, xs, ys, at);
    return;
  }
  piecesDrawn_ +=
      pictures_->Draw(owner, image, texture, SDL_RendererFlip(flip), pieces, width_, height_);
}

bool DrawContext::OnScreen(const SDL_FRect& dst, SDL_FPoint center, float angle) const {
  float minX = dst.x, maxX = dst.x + dst.w, minY = dst.y, maxY = dst.y + dst.h;
  if (angle != 0) {
    // Bounds of the rectangle turned about its pivot: the farthest corner sets a radius.
    float cx = dst.x + center.x, cy = dst.y + center.y;
    float rx = std::max(center.x, dst.w - center.x), ry = std::max(center.y, dst.h - center.y);
    float r = std::sqrt(rx * rx + ry * ry);
    minX = cx - r, maxX = cx + r, minY = cy - r, maxY = cy + r;
  }
  return maxX > 0 && minX < width_ && maxY > 0 && minY < height_;
}

void SetTint(SDL_Texture* texture, Color color, bool opaqueTexture) {
  Uint8 alpha = ToByte(color.a);
  SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(texture, alpha);
  bool blend = !opaqueTexture || alpha < 255;
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

}  // namespace engine
