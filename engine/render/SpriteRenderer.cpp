/*
 * Turns a sprite's picture into textured pieces placed in the world. WorldSize settles the
 * unsigned area covered, and Draw offsets it by the pivot, cuts each axis into spans according to
 * the draw mode and hands both lists to the draw context. Mirroring travels separately in the
 * Placement, so the sizes here stay positive.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Both sides must be above 0, or the whole fallback is used: {5, 0} does not keep its 5.
Vec2 OrDefault(Vec2 v, Vec2 fallback) { return v.x > 0 && v.y > 0 ? v : fallback; }

}  // namespace

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  ReflectRenderer(t);
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("drawMode", &SpriteRenderer::drawMode);
  t.Field("size", &SpriteRenderer::size);
  t.Field("tileSize", &SpriteRenderer::tileSize);
}

Vec2 SpriteRenderer::WorldSize() const {
  if (!sprite) return {0, 0};
  Vec2 local = drawMode == SpriteDrawMode::Simple ? sprite->worldSize()
                                                  : OrDefault(size, sprite->worldSize());
  return Times(local, Abs(transform().lossyScale().xy()));
}

void SpriteRenderer::Draw(DrawContext& context) {
  // The picture is checked before WorldSize runs, because that reads its width and height through
  // the pointer.
  if (!sprite || !sprite->image) return;
  SDL_Texture* texture = context.textures().Get(*sprite->image);
  if (!texture) return;
  SetTint(texture, material ? Times(color, material->color) : color, sprite->image->opaque());

  Vec3 scale = transform().lossyScale();
  // A flip and a negative scale on the same axis cancel out.
  Placement at{transform().position().xy(), transform().rotation(), flipX != (scale.x < 0),
               flipY != (scale.y < 0)};
  Vec2 area = WorldSize();
  // The pivot lands on the object's position: 0.25 of a width of 4 gives left -1 and right 3.
  float left = -sprite->pivot.x * area.x, bottom = -sprite->pivot.y * area.y;
  float right = left + area.x, top = bottom + area.y;
  int w = sprite->image->width(), h = sprite->image->height();

  std::vector<TextureSpan> xs, ys;
  if (drawMode == SpriteDrawMode::Tiled) {
    // Tile and area take the same scale, so scaling enlarges the copies without changing their
    // number: size 10 with tileSize 2 stays 5 across.
    Vec2 tile = Times(OrDefault(tileSize, sprite->worldSize()), Abs(scale.xy()));
    xs = TiledSpans(left, right, tile.x, w);
    ys = TiledSpans(bottom, top, tile.y, h);
  } else if (drawMode == SpriteDrawMode::Sliced) {
    // The edges keep the size they have at the sprite's own resolution, times the scale.
    Vec2 perTexel = Abs(scale.xy()) / sprite->pixelsPerUnit;
    const SpriteBorder& b = sprite->border;
    xs = SlicedSpans(left, right, b.left * perTexel.x, b.right * perTexel.x, int(b.left),
                     int(b.right), w);
    ys = SlicedSpans(bottom, top, b.bottom * perTexel.y, b.top * perTexel.y, int(b.bottom),
                     int(b.top), h);
  } else {
    xs = StretchedSpans(left, right, w);
    ys = StretchedSpans(bottom, top, h);
  }
  // A scaled picture is resampled on every copy; one that stands still is resampled once.
  context.DrawSpansSteady(this, sprite->image.get(), texture, h, xs, ys, at);
}

}  // namespace engine
