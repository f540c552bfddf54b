#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

/// An RGBA picture in premultiplied floats that shapes are painted onto, one pixel = one unit of
/// shape coordinates (x right, y down, pixel centres at +0.5).
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Makes shapes that cross an edge reappear on the opposite side, for tiling textures.
  void SetWrap(bool x, bool y);

  /// Paints a shape; `softness` is the width of its edge ramp in pixels (1 = crisp, larger = a
  /// blurred edge for glows and shadows).
  void Fill(const Shape& shape, const Paint& paint, float softness = 1);
  void Fill(const Shape& shape, Color color, float softness = 1) {
    Fill(shape, Solid(color), softness);
  }
  /// Paints the land below the skyline y = top(x) (y down), one height query per column. The
  /// paint also gets the depth below the skyline in pixels, for rims and distance haze.
  void FillBelow(const std::function<float(float)>& top,
                 const std::function<Color(Vec2, float)>& paint);
  /// Paints every pixel.
  void FillAll(const Paint& paint);
  /// Lays another canvas over this one with its top left at (x, y) pixels.
  void Draw(const Canvas& src, int x, int y, float opacity = 1);

  /// The premultiplied colour of a pixel; outside the picture it is transparent.
  Color At(int x, int y) const;
  /// A smaller copy, each output pixel the average of the source pixels it covers.
  Canvas Shrunk(int width, int height) const;
  /// Straight-alpha 8-bit RGBA bytes, rows top to bottom.
  std::vector<uint8_t> ToRgba8() const;

 private:
  void Blend(int x, int y, Color c, float coverage);
  void FillOnce(const Shape& shape, const Paint& paint, float softness, Vec2 offset);

  int width_;
  int height_;
  bool wrapX_ = false;
  bool wrapY_ = false;
  std::vector<Color> pixels_;
};

}  // namespace assetgen
