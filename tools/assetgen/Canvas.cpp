/*
 * Holds a float RGBA picture and paints shapes, height profiles and other canvases onto it. Pixels
 * are stored with colour already multiplied by alpha, which lets Blend, Draw and Shrunk mix them
 * with plain sums; Paint colours arrive unmultiplied and Blend converts them. Fill finds the
 * copies that wrapping needs and passes each to FillOnce, which turns distance into edge coverage.
 * ToRgba8 divides the alpha back out for export.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Distance is negative inside the shape. With softness 1, coverage is 1 at -0.5, 0.5 on the edge
// and 0 at 0.5; wider edges get a smooth S-curve instead of a straight ramp.
float Coverage(float distance, float softness) {
  float t = Clamp01(0.5f - distance / softness);
  return softness > 1.5f ? t * t * (3 - 2 * t) : t;
}

uint8_t ToByte(float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height, kClear) {}

// Only Fill honours wrapping; FillBelow, FillAll and Draw stop at the borders, so a tileable
// picture needs profiles and paints that repeat by themselves.
void Canvas::SetWrap(bool x, bool y) {
  wrapX_ = x;
  wrapY_ = y;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
  const Bounds& b = shape.Box();
  float pad = softness;
  // Tries the shape at its own place and one canvas size away along each wrapped axis. On a
  // 2048-wide canvas, a cloud crossing the right edge is painted again 2048 pixels to the left,
  // which closes the seam.
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      if ((ox != 0 && !wrapX_) || (oy != 0 && !wrapY_)) continue;
      Vec2 offset{float(ox * width_), float(oy * height_)};
      bool visible = b.x1 + offset.x + pad > 0 && b.x0 + offset.x - pad < width_ &&
                     b.y1 + offset.y + pad > 0 && b.y0 + offset.y - pad < height_;
      if (visible) FillOnce(shape, paint, softness, offset);
    }
  }
}

void Canvas::FillOnce(const Shape& shape, const Paint& paint, float softness, Vec2 offset) {
  const Bounds& b = shape.Box();
  int x0 = std::max(0, int(std::floor(b.x0 + offset.x - softness)));
  int y0 = std::max(0, int(std::floor(b.y0 + offset.y - softness)));
  // The upper bounds are exclusive, and clamping to the canvas is what lets Blend index without a
  // check.
  int x1 = std::min(width_, int(std::ceil(b.x1 + offset.x + softness)) + 1);
  int y1 = std::min(height_, int(std::ceil(b.y1 + offset.y + softness)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Shapes and paints are queried in their own coordinates so a wrapped copy matches.
      Vec2 p{x + 0.5f - offset.x, y + 0.5f - offset.y};
      float cover = Coverage(shape.Distance(p), softness);
      if (cover > 0) Blend(x, y, paint(p), cover);
    }
  }
}

void Canvas::FillBelow(const std::function<float(float)>& top,
                       const std::function<Color(Vec2, float)>& paint) {
  for (int x = 0; x < width_; ++x) {
    float cx = x + 0.5f;
    float h = top(cx);
    float slope = top(cx + 0.5f) - top(cx - 0.5f);
    // On a slope of 1 the vertical distance to the edge is about 1.41 times the perpendicular one,
    // so the soft band is stretched by that much.
    float stretch = std::sqrt(1 + slope * slope);  // keeps steep edges one pixel soft
    // Coverage is already zero half a stretch above the edge, so starting two above misses
    // nothing.
    for (int y = std::max(0, int(std::floor(h - 2 * stretch))); y < height_; ++y) {
      float depth = y + 0.5f - h;
      float cover = Clamp01(0.5f + depth / stretch);
      if (cover > 0) Blend(x, y, paint({cx, y + 0.5f}, depth), cover);
    }
  }
}

// Blends over what is there, so a translucent paint lets earlier pixels show through.
void Canvas::FillAll(const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Blend(x, y, paint({x + 0.5f, y + 0.5f}), 1);
}

void Canvas::Draw(const Canvas& src, int x, int y, float opacity) {
  for (int sy = 0; sy < src.height_; ++sy) {
    for (int sx = 0; sx < src.width_; ++sx) {
      int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      Color s = src.pixels_[size_t(sy) * src.width_ + sx];
      Color& d = pixels_[size_t(dy) * width_ + dx];
      // Source pixels are already multiplied by their alpha, so opacity scales all four channels
      // alike.
      float k = 1 - s.a * opacity;
      d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k,
           s.a * opacity + d.a * k};
    }
  }
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  float a = c.a * coverage;
  Color& d = pixels_[size_t(y) * width_ + x];
  float k = 1 - a;
  // Half-covered opaque white on a clear pixel stores 0.5 in all four channels.
  d = {c.r * a + d.r * k, c.g * a + d.g * k, c.b * a + d.b * k, a + d.a * k};
}

Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
  return pixels_[size_t(y) * width_ + x];
}

Canvas Canvas::Shrunk(int width, int height) const {
  Canvas out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each output pixel averages a block of source pixels. Going from 2048 to 520 columns, pixel
      // 0 takes columns 0 to 2 and pixel 1 takes 3 to 6; the max keeps a block from being empty
      // when enlarging.
      int sx0 = x * width_ / width, sx1 = std::max(sx0 + 1, (x + 1) * width_ / width);
      int sy0 = y * height_ / height, sy1 = std::max(sy0 + 1, (y + 1) * height_ / height);
      Color sum = kClear;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          Color c = At(sx, sy);
          // Summing multiplied colours keeps clear pixels from darkening the edges of the result.
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      }
      float n = float((sx1 - sx0) * (sy1 - sy0));
      out.pixels_[size_t(y) * width + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
    }
  }
  return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  for (const Color& c : pixels_) {
    float a = Clamp01(c.a);
    // A fully clear pixel has no colour to recover, so it becomes zero instead of dividing by
    // zero.
    float inv = a > 0 ? 1 / a : 0;
    bytes.push_back(ToByte(c.r * inv));
    bytes.push_back(ToByte(c.g * inv));
    bytes.push_back(ToByte(c.b * inv));
    bytes.push_back(ToByte(a));
  }
  return bytes;
}

}  // namespace assetgen
