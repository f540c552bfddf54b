#include "tools/assetgen/GadgetArt.h"

#include <string>

#include "tools/assetgen/Ink.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

void PaintAirStream(AssetWriter& out) {
  Rng rng(31);
  Canvas c(128, 256);
  c.SetWrap(false, true);
  // A faint column of moving air, strongest in the middle, fading out at the sides.
  c.FillAll([](Vec2 p) {
    float side = 1 - std::abs(p.x - 64) / 64;
    return Color{0.85f, 0.95f, 1, 0.16f * side * side};
  });
  for (int i = 0; i < 16; ++i) {
    float x = 12 + (i + rng.Uniform(0.2f, 0.8f)) * 104 / 16;
    float y = rng.Uniform(0, 256), len = rng.Uniform(40, 110);
    float sway = rng.Uniform(-5, 5);
    float alpha = rng.Uniform(0.3f, 0.7f) * (1 - std::abs(x - 64) / 80);
    auto path = QuadBezier({x, y + len / 2}, {x + sway, y}, {x, y - len / 2}, 8);
    c.Fill(Shape::Stroke(path, rng.Uniform(1.2f, 2.6f)), Color{1, 1, 1, alpha}, 2);
  }
  // Chevrons hint at the direction of the push.
  for (float y : {64.0f, 192.0f})
    c.Fill(Shape::Stroke({{48, y + 10}, {64, y - 6}, {80, y + 10}}, 3.5f), Color{1, 1, 1, 0.35f},
           2);
  out.WriteSprite("air_stream", c);
}

void PaintBumper(AssetWriter& out) {
  Canvas c(112, 112);
  Vec2 m{56, 56};
  DrawShadow(c, Shape::Circle(m, 48), {0, 4}, 6, 0.3f);
  DrawBody(c, Shape::Circle(m, 48), LookOf(Hex(0x3a3f5c), 2.5f, 0.2f));
  DrawBody(c, Shape::Circle(m, 42), LookOf(Hex(0xff4763), 0, 0.45f));
  // Spring coils showing round the rubber ring.
  for (int i = 0; i < 12; ++i) {
    Vec2 d = FromAngle(i * kPi / 6);
    c.Fill(Shape::Capsule(m + d * 36, m + d * 44, 2.2f), WithAlpha(Hex(0xffd7de), 0.8f));
  }
  DrawBody(c, Shape::Circle(m, 28), LookOf(Hex(0xffd23c), 2, 0.5f));
  Shape star = Shape::Polygon([&] {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i)
      pts.push_back(m + FromAngle(-kPi / 2 + i * kPi / 5) * (i % 2 ? 8.5f : 19));
    return pts;
  }());
  DrawBody(c, star.Grow(1.5f), LookOf(Hex(0xff7a2f), 1.5f, 0.3f));
  out.WriteSprite("bumper", c);
}

void PaintBalloon(AssetWriter& out, const std::string& name, Color color) {
  Canvas c(84, 124);
  Vec2 m{42, 44};
  auto string = CubicBezier(m + Vec2{0, 40}, m + Vec2{-10, 55}, m + Vec2{10, 66}, {40, 122}, 16);
  c.Fill(Shape::Stroke(string, 1), Hex(0x6b6b7a));
  Shape body = Shape::Ellipse(m, 32, 38).Union(Shape::Ellipse(m + Vec2{0, 14}, 24, 26));
  Shape knot = Shape::Polygon({m + Vec2{0, 36}, m + Vec2{6, 44}, m + Vec2{-6, 44}});
  DrawBody(c, body.Union(knot.Grow(1)), LookOf(color, 2.5f, 0.25f));
  c.Fill(Shape::Ellipse(m + Vec2{-13, -16}, 7, 11, 0.5f), WithAlpha(kWhite, 0.7f), 3);
  c.Fill(Shape::Circle(m + Vec2{-4, -27}, 2.5f), WithAlpha(kWhite, 0.7f), 2);
  SpriteInfo info;
  info.pivotY = 1 - m.y / 124;  // the balloon, not its string, is the body
  out.WriteSprite(name, c, info);
}

void PaintIceBrick(AssetWriter& out) {
  Canvas c(104, 54);
  Shape brick = Shape::RoundRect({52, 27}, {48, 23}, 7);
  c.Fill(brick.Grow(2), Hex(0x4f9ed6));
  c.Fill(brick, Linear({0, 4}, {0, 50}, Hex(0xdaf4ff, 0.95f), Hex(0x8fd0f5, 0.9f)));
  c.Fill(brick.Grow(-4).Outline(1.2f), WithAlpha(kWhite, 0.5f));
  c.Fill(Shape::Capsule({20, 38}, {40, 12}, 3), WithAlpha(kWhite, 0.75f));
  c.Fill(Shape::Capsule({34, 40}, {50, 18}, 1.8f), WithAlpha(kWhite, 0.55f));
  c.Fill(Shape::Stroke({{66, 14}, {72, 22}, {70, 30}, {80, 38}}, 0.7f),
         WithAlpha(Hex(0x3f8cc8), 0.8f));
  out.WriteSprite("ice_brick", c);
}

void PaintBuzzer(AssetWriter& out, const std::string& name, Color color) {
  Canvas c(96, 76);
  DrawShadow(c, Shape::RoundRect({48, 66}, {42, 7}, 6), {0, 2}, 5, 0.3f);
  Shape base = Shape::RoundRect({48, 60}, {42, 11}, 7);
  DrawBody(c, base, LookOf(Hex(0x5a6079), 2.5f, 0.3f));
  c.Fill(Shape::RoundRect({48, 50}, {30, 3}, 2), Hex(0x2d3045));
  Shape dome = Shape::Ellipse({48, 44}, 30, 26).Intersect(Shape::RoundRect({48, 30}, {34, 20}, 0));
  DrawBody(c, dome, LookOf(color, 2.5f, 0.5f));
  c.Fill(Shape::Ellipse({38, 28}, 8, 4.5f, -0.3f), WithAlpha(kWhite, 0.7f), 2.5f);
  out.WriteSprite(name, c);
}

void PaintSnowDoll(AssetWriter& out) {
  Canvas c(120, 168);
  Look snow = LookOf(Hex(0xf6fbff), 2.5f, 0.4f);
  snow.outline = Hex(0x7f9ccc);
  DrawShadow(c, Shape::Ellipse({60, 160}, 40, 6), {0, 0}, 6, 0.25f);
  for (auto [a, b] :
       {std::pair{Vec2{36, 92}, Vec2{8, 74}}, std::pair{Vec2{84, 92}, Vec2{112, 70}}}) {
    DrawBody(c, Shape::Capsule(a, b, 2.5f), LookOf(Hex(0x7a5233), 1.5f, 0));
    c.Fill(Shape::Capsule(Lerp(a, b, 0.7f), Lerp(a, b, 0.7f) + Vec2{0, -9}, 1.8f), Hex(0x7a5233));
  }
  DrawBody(c, Shape::Circle({60, 126}, 34), snow);
  DrawBody(c, Shape::Circle({60, 82}, 26), snow);
  DrawBody(c, Shape::Circle({60, 44}, 21), snow);
  for (float y : {74.0f, 88.0f, 116.0f, 132.0f})
    c.Fill(Shape::Circle({60, y}, 3.2f), Hex(0x2b2b36));
  // A red scarf with a loose end, a carrot nose, coal eyes and a smile.
  DrawBody(c, Shape::RoundRect({60, 61}, {22, 5}, 5, 0.05f), LookOf(Hex(0xe8412f), 2, 0.3f));
  DrawBody(c, Shape::RoundRect({70, 74}, {5, 12}, 4, -0.2f), LookOf(Hex(0xe8412f), 2, 0.3f));
  for (float x : {53.0f, 67.0f}) c.Fill(Shape::Circle({x, 39}, 2.8f), Hex(0x2b2b36));
  DrawBody(c, Shape::Polygon({{60, 43}, {60, 49}, {80, 47}}), LookOf(Hex(0xff8a2a), 1.2f, 0.2f));
  c.Fill(Shape::Stroke(QuadBezier({52, 53}, {60, 58}, {68, 53}, 8), 1.3f), Hex(0x2b2b36));
  DrawBody(c, Shape::RoundRect({60, 21}, {15, 11}, 3), LookOf(Hex(0x34384f), 2, 0.3f));
  DrawBody(c, Shape::RoundRect({60, 31}, {22, 3}, 3), LookOf(Hex(0x34384f), 2, 0.2f));
  c.Fill(Shape::RoundRect({60, 26}, {15, 2.5f}, 1), Hex(0xe8412f));
  out.WriteSprite("snow_doll", c);
}

}  // namespace

void PaintGadgetSprites(AssetWriter& out) {
  PaintAirStream(out);
  PaintBumper(out);
  PaintBalloon(out, "balloon_red", Hex(0xf0413f));
  PaintBalloon(out, "balloon_blue", Hex(0x3f8ff0));
  PaintBalloon(out, "balloon_green", Hex(0x4cc74a));
  PaintBalloon(out, "balloon_yellow", Hex(0xffcf2e));
  PaintIceBrick(out);
  PaintBuzzer(out, "buzzer_orange", Hex(0xff8a1f));
  PaintBuzzer(out, "buzzer_green", Hex(0x45c94a));
  PaintSnowDoll(out);
}

}  // namespace assetgen
