/*
 * Draws a text as one textured rectangle in the world. Draw turns the em height into screen
 * pixels, fetches a picture of about that size from the text cache, then turns the picture's
 * pixels back into world units around the anchor point. EmHeight feeds both conversions, so they
 * must keep using the same height.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  ReflectRenderer(t);
  t.Field("text", &TextMesh::text);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("color", &TextMesh::color);
  t.Field("anchor", &TextMesh::anchor);
  t.Field("alignment", &TextMesh::alignment);
  t.Field("fontStyle", &TextMesh::fontStyle);
}

float TextMesh::EmHeight() const {
  int points = fontSize > 0 ? fontSize : kDefaultFontSize;
  return points * characterSize * 0.1f * std::fabs(transform().lossyScale().y);
}

Vec2 TextMesh::AnchorPoint(TextAnchor anchor) {
  int i = static_cast<int>(anchor);
  // Three anchors to a row, left to right and top to bottom: MiddleRight is 5, so 5 % 3 = 2 gives
  // x 1.0 and 5 / 3 = 1 gives y 0.5.
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

void TextMesh::Draw(DrawContext& context) {
  float emPixels = EmHeight() * context.pixelsPerUnit();
  int pixelSize = int(std::lround(emPixels));
  if (text.empty() || pixelSize < 1) return;
  const TextTexture* t = context.texts().Get(DrawnText(text, object().name, cutWarned_), pixelSize,
                                             fontStyle == FontStyle::Bold, alignment);
  if (!t) return;
  SetTint(t->texture, color);

  // The cache caps very large sizes; what it made is scaled up to the size asked for.
  float worldPerPixel = EmHeight() / float(std::min(pixelSize, TextCache::kMaxPixelSize));
  Vec3 scale = transform().lossyScale();
  // EmHeight already holds the y scale, so the width needs only the ratio of x to y: scale (3, 2)
  // widens the text by 1.5.
  float stretch = scale.y != 0 ? std::fabs(scale.x / scale.y) : 1;
  float w = t->width * worldPerPixel * stretch, h = t->height * worldPerPixel;
  Vec2 a = AnchorPoint(anchor);
  LocalRect rect{-a.x * w, -a.y * h, (1 - a.x) * w, (1 - a.y) * h};
  Placement at{transform().position().xy(), transform().rotation(), scale.x < 0, scale.y < 0};
  if (at.flipX) rect = rect.MirroredX();
  if (at.flipY) rect = rect.MirroredY();
  context.DrawPiece(t->texture, nullptr, rect, at);
}

}  // namespace engine
