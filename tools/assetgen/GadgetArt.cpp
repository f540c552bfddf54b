#include "tools/assetgen/GadgetArt.h"

#include <cmath>
#include <string>
#include <vector>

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

// Unpressed: a tall dome standing proud of its base. Pressed: the dome pushed flat into the
// base with a tick on it, so the two read apart by shape, not only by orange against green.
void PaintBuzzer(AssetWriter& out, const std::string& name, Color color, bool pressed) {
  Canvas c(96, 76);
  DrawShadow(c, Shape::RoundRect({48, 66}, {42, 7}, 6), {0, 2}, 5, 0.3f);
  Shape base = Shape::RoundRect({48, 60}, {42, 11}, 7);
  DrawBody(c, base, LookOf(Hex(0x5a6079), 2.5f, 0.3f));
  c.Fill(Shape::RoundRect({48, 50}, {30, 3}, 2), Hex(0x2d3045));
  if (!pressed) {
    Shape dome =
        Shape::Ellipse({48, 44}, 30, 26).Intersect(Shape::RoundRect({48, 30}, {34, 20}, 0));
    DrawBody(c, dome, LookOf(color, 2.5f, 0.5f));
    c.Fill(Shape::Ellipse({38, 28}, 8, 4.5f, -0.3f), WithAlpha(kWhite, 0.7f), 2.5f);
  } else {
    Shape dome =
        Shape::Ellipse({48, 50}, 31, 9).Intersect(Shape::RoundRect({48, 45}, {34, 5.5f}, 0));
    DrawBody(c, dome, LookOf(color, 2.5f, 0.5f));
    c.Fill(Shape::Stroke({{40, 60}, {46, 66}, {58, 54}}, 2.6f), kWhite);
  }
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

// One bubble of an air stream: a thin clear ring with a shine, light enough to see the level
// through.
void PaintAirBubble(AssetWriter& out) {
  Canvas c(72, 72);
  c.Fill(Shape::Circle({36, 36}, 32),
         Radial({36, 36}, 32, Color{0.85f, 0.95f, 1, 0.12f}, Color{0.7f, 0.88f, 1, 0.4f}));
  c.Fill(Shape::Ring({36, 36}, 31, 1.6f), Color{1, 1, 1, 0.75f});
  c.Fill(Shape::Ellipse({25, 23}, 8, 4.5f, -0.7f), WithAlpha(kWhite, 0.8f), 2);
  out.WriteSprite("air_bubble", c);
}

// A row of steel spikes on a bar: the one jagged silhouette in the game, so balloons and
// players read it as "sharp" whatever its colour.
void PaintSpikes(AssetWriter& out) {
  Canvas c(192, 64);
  DrawBody(c, Shape::RoundRect({96, 54}, {92, 8}, 4), LookOf(Hex(0x4a4f63), 2.5f, 0.25f));
  std::vector<Shape> teeth;
  for (int i = 0; i < 8; ++i) {
    const float x = 14 + i * 23.4f;
    teeth.push_back(Shape::Polygon({{x - 10, 48}, {x, 4}, {x + 10, 48}}));
  }
  Shape row = Shape::UnionAll(teeth);
  DrawBody(c, row, LookOf(Hex(0xc9d2de), 2, 0.5f));
  for (int i = 0; i < 8; ++i) {
    const float x = 14 + i * 23.4f;
    c.Fill(Shape::Stroke({{x - 1, 14}, {x - 5, 42}}, 1.2f), WithAlpha(kWhite, 0.8f));
  }
  out.WriteSprite("spikes", c);
}

// The desert's spikes: a row of fat spiny cacti on a low mound of sand, drawn over the same box
// as the steel spikes so the same collider fits. Pointed tops and bold spines bristling from
// every outline keep the "sharp" silhouette that tells a balloon's end, even at a small size.
void PaintCactus(AssetWriter& out) {
  Rng rng(41);
  Canvas c(192, 64);
  const Color skin = Hex(0x3f9a45);
  // Dark straw spines show against a pale sky as well as against the green.
  const Color spine = Hex(0x7a5a24);
  struct Stem {
    float x, top, radius;
    int arm;  // -1 an arm to the left, 1 to the right, 0 none
  };
  const std::vector<Stem> stems = {
      {20, 7, 11, 0}, {58, 3, 12, 1}, {96, 9, 11, 0}, {134, 3, 12, -1}, {172, 7, 11, 0}};
  const float foot = 50;
  const float tipRadius = 5;
  std::vector<Shape> parts;
  for (const Stem& s : stems) {
    parts.push_back(Shape::Tapered({s.x, foot}, {s.x, s.top + tipRadius}, s.radius, tipRadius));
    if (s.arm != 0) {
      float ax = s.x + s.arm * 15;
      parts.push_back(Shape::Stroke({{s.x, 36}, {ax, 34}}, 4.5f));
      parts.push_back(Shape::Tapered({ax, 34}, {ax + s.arm * 2, 20}, 5, 3));
    }
  }
  Shape cacti = Shape::UnionAll(parts);
  // Spines first, so their roots tuck under the outline and only the points show: pairs along
  // both sides, pointing out and up, and a crown of them on each tip.
  for (const Stem& s : stems) {
    for (float y = s.top + 9; y < foot - 2; y += 6.5f) {
      float t = (foot - y) / (foot - s.top - 4);
      float half = Mix(s.radius, tipRadius, t);
      for (float side : {-1.0f, 1.0f}) {
        Vec2 root{s.x + side * (half - 2), y};
        c.Fill(Shape::Tapered(root, root + Vec2{side * 9, -4}, 1.8f, 0.4f), spine);
      }
    }
    Vec2 tip{s.x, s.top + tipRadius};
    for (float a : {-0.9f, -0.3f, 0.3f, 0.9f})
      c.Fill(Shape::Tapered(tip, tip + Rotated({0, -tipRadius - 6}, a), 1.6f, 0.4f), spine);
    if (s.arm != 0) {
      Vec2 armTip{s.x + s.arm * 17, 20};
      for (float a : {-0.5f, 0.5f})
        c.Fill(Shape::Tapered(armTip + Vec2{0, 2}, armTip + Rotated({0, -8}, a), 1.5f, 0.4f),
               spine);
    }
  }
  DrawBody(c, cacti, LookOf(skin, 2.6f, 0.3f));
  // Ribs running up each stem.
  for (const Stem& s : stems)
    for (float dx : {-0.45f, 0.0f, 0.45f})
      c.Fill(Shape::Capsule({s.x + dx * s.radius, foot}, {s.x + dx * 2.5f, s.top + 8}, 0.9f)
                 .Intersect(cacti.Grow(-2)),
             WithAlpha(Darker(skin, 0.4f), 0.6f));
  DrawBody(c, Shape::Circle({96, 8}, 4), LookOf(Hex(0xff5f8f), 1.4f, 0.4f));
  // The sand heaped round their feet.
  Shape mound = Shape::RoundRect({96, 56}, {92, 6.5f}, 6)
                    .Union(Shape::Ellipse({40, 52}, 34, 6))
                    .Union(Shape::Ellipse({150, 52}, 38, 6));
  DrawBody(c, mound.Intersect(Shape::RoundRect({96, 55}, {92, 9}, 6)),
           LookOf(Hex(0xecc27c), 2, 0.3f));
  for (int i = 0; i < 30; ++i)
    c.Fill(Shape::Circle({rng.Uniform(10, 182), rng.Uniform(52, 60)}, rng.Uniform(0.6f, 1.2f)),
           WithAlpha(Hex(0xa8773a), 0.5f));
  out.WriteSprite("cactus", c);
}

// A flat, sticky pad: a wide low slab with drips hanging under it and wavy lines across it,
// nothing like the round bumper.
void PaintSlowPad(AssetWriter& out) {
  Canvas c(192, 56);
  Shape slab = Shape::RoundRect({96, 22}, {90, 12}, 10);
  std::vector<Shape> parts{slab};
  for (float x : {34.0f, 80.0f, 124.0f, 162.0f})
    parts.push_back(Shape::Capsule({x, 28}, {x, 40 + (int(x) % 3) * 3.0f}, 5));
  Shape goo = Shape::UnionAll(parts);
  DrawBody(c, goo, LookOf(Hex(0x8a5cc9), 2.5f, 0.35f));
  for (float y : {17.0f, 26.0f}) {
    std::vector<Vec2> wave;
    for (int i = 0; i <= 24; ++i) wave.push_back({14 + i * 6.8f, y + 2.5f * std::sin(i * 1.2f)});
    c.Fill(Shape::Stroke(wave, 1.4f), WithAlpha(kWhite, 0.55f));
  }
  out.WriteSprite("slow_pad", c);
}

// A cracked glassy block that is about to go, and the shards it leaves behind.
void PaintVanishingBlock(AssetWriter& out) {
  Canvas c(128, 128);
  Shape block = Shape::RoundRect({64, 64}, {58, 58}, 10);
  DrawBody(c, block, LookOf(Hex(0x3fc7b6), 3, 0.45f));
  c.Fill(block.Grow(-9).Outline(1.5f), WithAlpha(kWhite, 0.45f));
  c.Fill(Shape::Stroke({{20, 30}, {48, 58}, {40, 84}, {64, 110}}, 1.8f), Hex(0x1d6f66));
  c.Fill(Shape::Stroke({{48, 58}, {84, 50}, {108, 24}}, 1.8f), Hex(0x1d6f66));
  c.Fill(Shape::Stroke({{84, 50}, {96, 92}}, 1.5f), Hex(0x1d6f66));
  out.WriteSprite("vanishing_block", c);

  Canvas shard(64, 64);
  DrawBody(shard, Shape::Polygon({{6, 50}, {26, 6}, {58, 30}, {40, 58}}),
           LookOf(Hex(0x3fc7b6), 2.5f, 0.45f));
  shard.Fill(Shape::Stroke({{26, 16}, {34, 40}}, 1.3f), WithAlpha(kWhite, 0.6f));
  out.WriteSprite("vanishing_piece", shard);
}

// The blocking area, seen only while a level is edited: a dashed frame with hazard stripes.
void PaintBlockingArea(AssetWriter& out) {
  Canvas c(128, 128);
  Shape frame = Shape::RoundRect({64, 64}, {60, 60}, 6);
  c.Fill(frame, Color{0.1f, 0.1f, 0.12f, 0.25f});
  std::vector<Shape> stripes;
  for (int i = -4; i < 5; ++i) {
    const float x = 64 + i * 28.0f;
    stripes.push_back(Shape::Polygon({{x - 60, 124}, {x - 46, 124}, {x + 60, 4}, {x + 46, 4}}));
  }
  c.Fill(Shape::UnionAll(stripes).Intersect(frame.Grow(-4)), Color{1, 0.82f, 0.1f, 0.55f});
  c.Fill(frame.Outline(2.5f), Color{0.1f, 0.1f, 0.12f, 0.8f});
  out.WriteSprite("blocking_area", c);
}

// A switch block: a square with a lever in a slot, so it reads as "something switches here".
void PaintSwitchBlock(AssetWriter& out) {
  Canvas c(112, 112);
  Shape block = Shape::RoundRect({56, 56}, {50, 50}, 12);
  DrawBody(c, block, LookOf(Hex(0x4a7bd9), 3, 0.35f));
  c.Fill(Shape::RoundRect({56, 66}, {26, 7}, 7), Hex(0x223a6e));
  DrawBody(c, Shape::Capsule({56, 66}, {74, 28}, 5), LookOf(Hex(0xd8dde8), 2, 0.4f));
  DrawBody(c, Shape::Circle({74, 28}, 10), LookOf(Hex(0xf04a3a), 2, 0.5f));
  out.WriteSprite("switch_block", c);
}

// The indicator over an unpressed buzzer: a bouncing-arrow shape pointing down at it.
void PaintIndicator(AssetWriter& out) {
  Canvas c(64, 80);
  Shape arrow = Shape::Polygon({{20, 6}, {44, 6}, {44, 40}, {58, 40}, {32, 74}, {6, 40}, {20, 40}});
  DrawBody(c, arrow, LookOf(Hex(0xffd23c), 3, 0.5f));
  out.WriteSprite("buzzer_indicator", c);
}

// The rope picture's frames: hanging still (0), then swinging further out (1, 2), then snapped
// with both ends curling away (3).
void PaintRopeFrames(AssetWriter& out) {
  const float sway[] = {0, 10, 20, 0};
  for (int frame = 0; frame < 4; ++frame) {
    Canvas c(64, 192);
    Look rope = LookOf(Hex(0xb9874a), 1.5f, 0.2f);
    DrawBody(c, Shape::RoundRect({32, 8}, {24, 6}, 3), LookOf(Hex(0x6b4a2b), 2, 0.2f));
    if (frame < 3) {
      auto path = QuadBezier({32, 12}, {32 + sway[frame], 100}, {32 + sway[frame] * 1.6f, 186}, 16);
      DrawBody(c, Shape::Stroke(path, 4), rope);
    } else {
      DrawBody(c, Shape::Stroke(QuadBezier({32, 12}, {30, 60}, {44, 92}, 10), 4), rope);
      DrawBody(c, Shape::Stroke(QuadBezier({22, 120}, {14, 150}, {30, 186}, 10), 4), rope);
      c.Fill(Shape::Stroke({{40, 96}, {50, 104}}, 1.2f), Hex(0x6b4a2b));
      c.Fill(Shape::Stroke({{24, 114}, {16, 108}}, 1.2f), Hex(0x6b4a2b));
    }
    SpriteInfo info;
    info.pivotY = 1;  // hangs from its knot at the top
    out.WriteSprite("rope_" + std::to_string(frame), c, info);
  }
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
  PaintBuzzer(out, "buzzer_orange", Hex(0xff8a1f), false);
  PaintBuzzer(out, "buzzer_green", Hex(0x45c94a), true);
  PaintIndicator(out);
  PaintSnowDoll(out);
  PaintAirBubble(out);
  PaintSpikes(out);
  PaintCactus(out);
  PaintSlowPad(out);
  PaintVanishingBlock(out);
  PaintBlockingArea(out);
  PaintSwitchBlock(out);
  PaintRopeFrames(out);
}

}  // namespace assetgen
