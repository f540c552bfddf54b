#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextCache.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

TextAlignment LineAlignment(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return TextAlignment::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TextAlignment::Right;
    default:
      return TextAlignment::Left;
  }
}

// Where a block of `size` pixels goes inside the rect for the alignment.
UiRect Place(const UiRect& rect, Vec2 size, TextAnchor anchor) {
  Vec2 fraction = TextMesh::AnchorPoint(anchor);  // of the block, from its bottom left
  float x = rect.x0 + fraction.x * (rect.width() - size.x);
  float y = rect.y0 + fraction.y * (rect.height() - size.y);
  return {x, y, x + size.x, y + size.y};
}

}  // namespace

void Text::Reflect(TypeBuilder<Text>& t) {
  ReflectGraphic(t);
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("bold", &Text::bold);
  t.Field("wrap", &Text::wrap);
  t.Field("outline", &Text::outline);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("outlineWidth", &Text::outlineWidth);
}

int Text::PixelSize(const UiElement& element) const {
  return int(std::lround(float(fontSize) * std::fabs(element.frame.PixelsPerUnit().y)));
}

namespace {

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

void Text::Draw(UiPainter& painter, const UiElement& element) {
  Color tint = DrawColor();
  int pixels = PixelSize(element);
  if (text.empty() || pixels < 1 || tint.a <= 0) return;
  // Cut before wrapping: measuring a text of megabytes word by word would stall the frame.
  const std::string drawn(DrawnText(text, object().name, cutWarned_));
  std::string lines =
      wrap ? painter.fonts().Wrap(drawn, pixels, bold, element.screen.width()) : drawn;
  // A text that keeps its colour is drawn from pictures in its colours, untinted: the renderer's
  // fast copy. One whose colour is moving (a fade) tints a white picture instead, so that every
  // step of the fade does not lay out the text again.
  const bool steady = tint == lastTint_;
  lastTint_ = tint;
  const TextAlignment lineAlignment = LineAlignment(alignment);
  auto picture = [&](Color colour) {
    return steady ? painter.texts().Get(lines, pixels, bold, lineAlignment, ToSdl(colour))
                  : painter.texts().Get(lines, pixels, bold, lineAlignment);
  };
  const Color untinted{1, 1, 1, 1};
  const float reach =
      outline ? std::max(1.0f, std::round(outlineWidth * element.frame.PixelsPerUnit().y)) : 0;
  const Color ring{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * tint.a};
  // A steady outlined text is one picture with its outline composed in, drawn with one copy; the
  // copies one by one were nine a frame, and most of a level frame's time. Text larger than the
  // cache rasterises is scaled, which would scale the outline with it: it keeps the nine.
  if (outline && steady && pixels <= TextCache::kMaxPixelSize) {
    const int r = int(reach);
    const TextTexture* whole = painter.texts().GetOutlined(lines, pixels, bold, lineAlignment,
                                                           ToSdl(tint), ToSdl(ring), r);
    if (!whole) return;
    UiRect at = Place(element.screen,
                      Vec2(float(whole->width - 2 * r), float(whole->height - 2 * r)), alignment);
    painter.DrawTexture(whole->texture, nullptr,
                        {at.x0 - reach, at.y0 - reach, at.x1 + reach, at.y1 + reach}, untinted);
    return;
  }
  const TextTexture* face = picture(tint);
  if (!face) return;
  // The cache never rasterises past its largest size; bigger text is that picture scaled up.
  float grow = float(pixels) / float(std::clamp(pixels, 1, TextCache::kMaxPixelSize));
  Vec2 size{face->width * grow, face->height * grow};
  UiRect at = Place(element.screen, size, alignment);
  if (outline) {
    const TextTexture* rim = picture(ring);
    if (!rim) return;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        Vec2 d{dx * reach, dy * reach};
        painter.DrawTexture(rim->texture, nullptr,
                            {at.x0 + d.x, at.y0 + d.y, at.x1 + d.x, at.y1 + d.y},
                            steady ? untinted : ring);
      }
  }
  painter.DrawTexture(face->texture, nullptr, at, steady ? untinted : tint);
}

}  // namespace engine
