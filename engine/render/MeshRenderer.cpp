/*
 * Turns a material and the object's scale into draw calls: a flat tinted quad when the material
 * has no texture, otherwise the texture cut into wrapped spans along x and y, which the
 * DrawContext draws together.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { ReflectRenderer(t); }

void MeshRenderer::Draw(DrawContext& context) {
  if (!material) return;
  Vec3 scale = transform().lossyScale();
  float halfW = std::fabs(scale.x) * 0.5f, halfH = std::fabs(scale.y) * 0.5f;
  // The half sizes are absolute and the signs travel separately as flags: a scale of (-4, 2) gives
  // halves 2 and 1 with only the x flag set.
  Placement at{transform().position().xy(), transform().rotation(), scale.x < 0, scale.y < 0};
  const Material& m = *material;

  if (!m.texture) {
    SDL_Texture* white = context.textures().White();
    if (!white) return;
    SetTint(white, m.color, true);
    context.DrawPiece(white, nullptr, {-halfW, -halfH, halfW, halfH}, at);
    return;
  }
  SDL_Texture* texture = context.textures().Get(*m.texture);
  if (!texture) return;
  SetTint(texture, m.color, m.texture->opaque());
  int w = m.texture->width(), h = m.texture->height();
  auto xs = WrappedSpans(-halfW, halfW, m.mainTextureOffset.x, m.mainTextureScale.x, w);
  auto ys = WrappedSpans(-halfH, halfH, m.mainTextureOffset.y, m.mainTextureScale.y, h);
  context.DrawSpans(texture, h, xs, ys, at);
}

}  // namespace engine
