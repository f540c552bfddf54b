#pragma once

#include <cstdint>

#include "tools/assetgen/Vec2.h"

namespace assetgen {

/// A straight (not premultiplied) linear-ish sRGB colour, each channel 0..1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

/// A colour from 0xRRGGBB with an alpha of 0..1.
inline Color Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
          alpha};
}
inline Color MixColor(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
/// Moves a colour towards black by a fraction 0..1, keeping its alpha.
inline Color Darker(Color c, float amount) {
  return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}
/// Moves a colour towards white by a fraction 0..1, keeping its alpha.
inline Color Lighter(Color c, float amount) {
  return {Mix(c.r, 1, amount), Mix(c.g, 1, amount), Mix(c.b, 1, amount), c.a};
}
inline Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};
const Color kClear{0, 0, 0, 0};

}  // namespace assetgen
