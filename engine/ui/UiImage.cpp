#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// A sprite of this many pixels per unit has one pixel per canvas unit.
constexpr float kReferencePixelsPerUnit = 100;

// The point where a ray from the rect's centre at `degrees` clockwise from straight up leaves
// the rect. Angles are taken in the rect's own proportions, so a quarter of the sweep always ends
// in a corner-to-edge quarter of the rect, whatever its aspect.
Vec2 EdgePoint(const UiRect& rect, float degrees) {
  float radians = degrees * kDeg2Rad;
  Vec2 d{std::sin(radians), std::cos(radians)};
  float reach = std::max(std::fabs(d.x), std::fabs(d.y));
  Vec2 half = rect.size() * 0.5f;
  return rect.center() + Vec2{d.x / reach * half.x, d.y / reach * half.y};
}

// The spans cut down to [from, to], their texels in proportion. The picture is cropped rather than
// clipped: the software renderer loses a stretched texel that a clip rect cuts through.
std::vector<TextureSpan> CropSpans(const std::vector<TextureSpan>& spans, float from, float to) {
  std::vector<TextureSpan> out;
  for (const TextureSpan& s : spans) {
    float a = std::max(s.from, from), b = std::min(s.to, to);
    if (b <= a) continue;
    float length = s.to - s.from, texels = float(s.srcTo - s.srcFrom);
    int src0 = int(std::lround(s.srcFrom + (a - s.from) / length * texels));
    int src1 = int(std::lround(s.srcFrom + (b - s.from) / length * texels));
    src0 = std::clamp(src0, s.srcFrom, s.srcTo - 1);
    src1 = std::clamp(src1, src0 + 1, s.srcTo);
    out.push_back({a, b, src0, src1});
  }
  return out;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

}  // namespace

void UiImage::Reflect(TypeBuilder<UiImage>& t) {
  ReflectGraphic(t);
  t.Field("sprite", &UiImage::sprite);
  t.Field("material", &UiImage::material);
  t.Field("imageType", &UiImage::imageType);
  t.Field("preserveAspect", &UiImage::preserveAspect);
  t.Field("fillMethod", &UiImage::fillMethod);
  t.Field("fillOrigin", &UiImage::fillOrigin);
  t.Field("fillAmount", &UiImage::fillAmount);
  t.Field("fillClockwise", &UiImage::fillClockwise);
}

const Image* UiImage::Picture() const {
  if (DrawsMaterial()) return material->texture.get();
  return sprite ? sprite->image.get() : nullptr;
}

UiRect UiImage::DrawRect(const UiRect& screen) const {
  const Image* image = Picture();
  if (!preserveAspect || !image || screen.height() <= 0) return screen;
  Vec2 picture{float(image->width()), float(image->height())};
  if (picture.x <= 0 || picture.y <= 0) return screen;
  float scale = std::min(screen.width() / picture.x, screen.height() / picture.y);
  Vec2 half = picture * (scale * 0.5f), c = screen.center();
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

std::vector<Vec2> UiImage::RadialFan(const UiRect& screen) const {
  float amount = Clamp01(fillAmount);
  if (amount <= 0 || screen.width() <= 0 || screen.height() <= 0) return {};
  float start = float(((fillOrigin % 4) + 4) % 4) * 90;
  float sweep = (fillClockwise ? 360 : -360) * amount;
  std::vector<Vec2> fan{screen.center(), EdgePoint(screen, start)};
  // The rect's corners inside the sweep, in sweep order, keep the pie's outline on the edges.
  std::vector<float> corners;
  for (float c = -315; c < 720; c += 90)
    if (fillClockwise ? (c > start && c < start + sweep) : (c < start && c > start + sweep))
      corners.push_back(c);
  if (!fillClockwise) std::reverse(corners.begin(), corners.end());
  for (float c : corners) fan.push_back(EdgePoint(screen, c));
  fan.push_back(EdgePoint(screen, start + sweep));
  return fan;
}

void UiImage::Draw(UiPainter& painter, const UiElement& element) {
  Color tint = material ? Times(DrawColor(), material->color) : DrawColor();
  bool filled = fillMethod != FillMethod::None && fillAmount < 1;
  if (tint.a <= 0 || (filled && fillAmount <= 0)) return;
  const Image* picture = Picture();
  SDL_Texture* texture = picture ? painter.textures().Get(*picture) : painter.textures().White();
  if (!texture) return;
  UiRect area = DrawRect(element.screen);
  // Everything below is worked out unmirrored; the painter turns the finished picture over.
  UiMirror mirror{element.frame.scale.x < 0, element.frame.scale.y < 0, area.center()};
  if (filled && fillMethod == FillMethod::Radial360) {
    painter.DrawFan(texture, area, RadialFan(area), tint, mirror);
    return;
  }
  std::vector<TextureSpan> xs, ys;
  Spans(area, Abs(element.frame.PixelsPerUnit()), xs, ys);
  if (filled) {
    float shown = area.width() * fillAmount;
    xs = fillOrigin == 1 ? CropSpans(xs, area.x1 - shown, area.x1)
                         : CropSpans(xs, area.x0, area.x0 + shown);
  }
  if (!picture) {
    painter.FillSpans(xs, ys, tint, mirror);
    return;
  }
  painter.DrawSpans(texture, picture->height(), xs, ys, tint, mirror, picture->opaque());
}

void UiImage::Spans(const UiRect& area, Vec2 pixelsPerUnit, std::vector<TextureSpan>& xs,
                    std::vector<TextureSpan>& ys) const {
  if (DrawsMaterial()) {
    const Material& m = *material;
    int w = m.texture->width(), h = m.texture->height();
    xs = WrappedSpans(area.x0, area.x1, m.mainTextureOffset.x, m.mainTextureScale.x, w);
    ys = WrappedSpans(area.y0, area.y1, m.mainTextureOffset.y, m.mainTextureScale.y, h);
    return;
  }
  if (!sprite || !sprite->image) {
    xs = StretchedSpans(area.x0, area.x1, 1);
    ys = StretchedSpans(area.y0, area.y1, 1);
    return;
  }
  int w = sprite->image->width(), h = sprite->image->height();
  const SpriteBorder& b = sprite->border;
  if (imageType != ImageType::Sliced || b == SpriteBorder{}) {
    xs = StretchedSpans(area.x0, area.x1, w);
    ys = StretchedSpans(area.y0, area.y1, h);
    return;
  }
  // Border texels to screen pixels: through canvas units, then the element's own scale.
  Vec2 perTexel = pixelsPerUnit * (kReferencePixelsPerUnit / sprite->pixelsPerUnit);
  xs = SlicedSpans(area.x0, area.x1, b.left * perTexel.x, b.right * perTexel.x, int(b.left),
                   int(b.right), w);
  ys = SlicedSpans(area.y0, area.y1, b.bottom * perTexel.y, b.top * perTexel.y, int(b.bottom),
                   int(b.top), h);
}

}  // namespace engine
