#include "tools/assetgen/MechanismArt.h"

#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

constexpr float kPipeHalf = 27;  // half the pipe's thickness; pieces join at the cell middle
const Color kPipe = Hex(0x3fa0dc);

// The shade across a tube, t from -1 (top or outer side) to 1: a bright streak above the
// middle and a dark underside, so every piece reads as the same round pipe.
Color Tube(float t) {
  return Sample({{-1, Darker(kPipe, 0.45f)},
                 {-0.8f, Darker(kPipe, 0.1f)},
                 {-0.45f, Lighter(kPipe, 0.55f)},
                 {-0.2f, Lighter(kPipe, 0.15f)},
                 {0.5f, kPipe},
                 {0.85f, Darker(kPipe, 0.3f)},
                 {1, Darker(kPipe, 0.5f)}},
                t);
}

void PaintPipes(AssetWriter& out) {
  Canvas straight(100, 100);
  straight.SetWrap(true, false);
  Shape body = Shape::RoundRect({50, 50}, {60, kPipeHalf}, 0);
  straight.Fill(body, [](Vec2 p) { return Tube((p.y - 50) / kPipeHalf); });
  out.WriteSprite("pipe_straight", straight);

  // The bend turns from the left edge down to the bottom edge round the bottom-left corner.
  Canvas corner(100, 100);
  Vec2 bend{0, 100};
  Shape arc = Shape::Ring(bend, 50, kPipeHalf).Intersect(Shape::RoundRect({50, 50}, {50, 50}, 0));
  corner.Fill(arc, [bend](Vec2 p) { return Tube((50 - Length(p - bend)) / kPipeHalf); });
  corner.Fill(Shape::Ring(bend, 50 - kPipeHalf, 1.2f).Intersect(arc.Grow(2)),
              WithAlpha(Darker(kPipe, 0.5f), 0.8f));
  out.WriteSprite("pipe_corner", corner);

  // An open end with a thicker collar, the mouth facing right.
  Canvas end(100, 100);
  end.Fill(Shape::RoundRect({30, 50}, {40, kPipeHalf}, 0),
           [](Vec2 p) { return Tube((p.y - 50) / kPipeHalf); });
  Shape collar = Shape::RoundRect({78, 50}, {12, kPipeHalf + 9}, 5);
  end.Fill(collar.Grow(2), Darker(kPipe, 0.5f));
  end.Fill(collar, [](Vec2 p) { return Tube((p.y - 50) / (kPipeHalf + 9)); });
  end.Fill(Shape::Ellipse({90, 50}, 5, kPipeHalf + 2), Hex(0x15304a));
  end.Fill(Shape::Ellipse({91, 50}, 3, kPipeHalf - 3), Hex(0x0a1626));
  out.WriteSprite("pipe_end", end);
}

void PaintPendulum(AssetWriter& out) {
  Canvas arm(28, 200);
  Shape rod = Shape::RoundRect({14, 100}, {7, 96}, 7);
  arm.Fill(rod.Grow(2), Hex(0x2c3347));
  arm.Fill(rod, Linear({7, 0}, {21, 0}, Hex(0x8d99b3), Hex(0x4d5670)));
  arm.Fill(Shape::Capsule({11, 10}, {11, 190}, 1.6f), WithAlpha(kWhite, 0.55f));
  for (float y : {14.0f, 186.0f}) {
    DrawBody(arm, Shape::Circle({14, y}, 6), LookOf(Hex(0xc9cfdd), 1.5f, 0.5f));
    arm.Fill(Shape::Circle({14, y}, 2), Hex(0x2c3347));
  }
  out.WriteSprite("pendulum_arm", arm);

  Canvas weight(104, 112);
  Vec2 m{52, 60};
  DrawBody(weight, Shape::Ring({52, 12}, 8, 3.5f), LookOf(Hex(0x6c7590), 1.5f, 0.4f));
  Shape ball = Shape::Circle(m, 44);
  weight.Fill(ball.Grow(2.5f), Hex(0x151a28));
  weight.Fill(ball, Radial(m + Vec2{-16, -18}, 70, Hex(0x7a8398), Hex(0x232838)));
  weight.Fill(Shape::Ellipse(m + Vec2{-16, -20}, 14, 8, -0.6f), WithAlpha(kWhite, 0.5f), 5);
  DrawBody(weight, Shape::RoundRect({52, 18}, {10, 6}, 3), LookOf(Hex(0x5a6379), 1.5f, 0.4f));
  out.WriteSprite("pendulum_weight", weight);
}

void PaintRunner(AssetWriter& out) {
  Canvas c(164, 76);
  for (float x : {38.0f, 126.0f}) {
    DrawBody(c, Shape::Circle({x, 54}, 16), LookOf(Hex(0x2e3346), 2, 0.3f));
    DrawBody(c, Shape::Circle({x, 54}, 7), LookOf(Hex(0xc9cfdd), 1.5f, 0.5f));
  }
  Shape deck = Shape::RoundRect({82, 30}, {76, 16}, 8);
  DrawBody(c, deck, LookOf(Hex(0xffc130), 2.5f, 0.45f));
  // Hazard stripes on the side of the deck.
  Shape band = Shape::RoundRect({82, 36}, {66, 6}, 3);
  c.Fill(band, Hex(0x2e3346));
  for (float x = 12; x < 160; x += 18)
    c.Fill(Shape::Polygon({{x, 42}, {x + 8, 42}, {x + 16, 30}, {x + 8, 30}})
               .Intersect(band.Grow(-1.5f)),
           Hex(0xffe06a));
  out.WriteSprite("runner", c);
}

void PaintSmallParts(AssetWriter& out) {
  Canvas dot(24, 24);
  DrawBody(dot, Shape::Circle({12, 12}, 9), LookOf(Hex(0xb9c1d4), 2, 0.5f));
  dot.Fill(Shape::Circle({12, 12}, 3), Hex(0x3a4157));
  out.WriteSprite("belt_dot", dot);

  Canvas link(20, 40);
  Shape rope = Shape::RoundRect({10, 20}, {6, 22}, 3);
  link.Fill(rope.Grow(1.5f), Hex(0x5c3a1c));
  link.Fill(rope, Linear({4, 0}, {16, 0}, Hex(0xe0b070), Hex(0xa8743c)));
  // Twisted strands: diagonal grooves that line up from one link to the next.
  for (float y = -10; y < 50; y += 8)
    link.Fill(Shape::Capsule({2, y}, {18, y + 8}, 1.2f).Intersect(rope),
              WithAlpha(Hex(0x6b4322), 0.7f));
  out.WriteSprite("rope_link", link);
}

// The mouth of an air stream: a round fan housing with blades, its nozzle opening to the right,
// where the bubbles come out. Round and bladed, so it never reads as a bumper's star or a pipe.
void PaintBlower(AssetWriter& out) {
  Canvas c(140, 120);
  Vec2 m{56, 60};
  Shape nozzle = Shape::Polygon({{80, 36}, {136, 24}, {136, 96}, {80, 84}});
  DrawBody(c, nozzle, LookOf(Hex(0x7c8aa8), 2.5f, 0.4f));
  c.Fill(Shape::RoundRect({133, 60}, {4, 34}, 2), Hex(0x2a3145));
  Shape housing = Shape::Circle(m, 50);
  DrawBody(c, housing, LookOf(Hex(0x56627f), 3, 0.35f));
  c.Fill(Shape::Circle(m, 40), Hex(0x1d2333));
  for (int i = 0; i < 5; ++i) {
    float a = i * 2 * kPi / 5;
    Shape blade = Shape::Ellipse(m + FromAngle(a) * 22, 18, 8, a + 0.5f);
    DrawBody(c, blade, LookOf(Hex(0xc9e8ff), 1.5f, 0.5f));
  }
  DrawBody(c, Shape::Circle(m, 9), LookOf(Hex(0xffc130), 1.5f, 0.5f));
  // Air lines leaving the nozzle.
  for (float y : {44.0f, 60.0f, 76.0f})
    c.Fill(Shape::Capsule({100, y}, {124, y}, 2), WithAlpha(kWhite, 0.55f));
  out.WriteSprite("air_blower", c);
}

// The turning wheel: a rim, six spokes and a hub bolt. Its hub is the pivot, so it turns on it.
void PaintWheel(AssetWriter& out) {
  Canvas c(420, 420);
  Vec2 m{210, 210};
  const Color steel = Hex(0x8d99b3);
  for (int i = 0; i < 6; ++i) {
    Vec2 d = FromAngle(i * kPi / 3);
    Shape spoke = Shape::Capsule(m + d * 20, m + d * 190, 7);
    c.Fill(spoke.Grow(2), Hex(0x2c3347));
    c.Fill(spoke, steel);
  }
  Shape rim = Shape::Ring(m, 192, 12);
  c.Fill(rim.Grow(2.5f), Hex(0x2c3347));
  c.Fill(rim, [m](Vec2 p) {
    float t = (Length(p - m) - 180) / 24;
    return Sample({{0, Hex(0x4d5670)}, {0.4f, Hex(0xb9c3d8)}, {1, Hex(0x4d5670)}}, t);
  });
  for (int i = 0; i < 6; ++i)
    DrawBody(c, Shape::Circle(m + FromAngle(i * kPi / 3) * 192, 10),
             LookOf(Hex(0xffc130), 1.5f, 0.5f));
  DrawBody(c, Shape::Circle(m, 26), LookOf(Hex(0x5a6379), 2.5f, 0.4f));
  c.Fill(Shape::Circle(m, 8), Hex(0x1d2333));
  out.WriteSprite("turning_wheel", c);
}

// An upright seat: a cup that stays level on a turning parent and holds the ball in its floor.
// The hanger on top is where it hangs from the wheel.
void PaintSeat(AssetWriter& out) {
  Canvas c(128, 72);
  Shape cup = Shape::Polygon(
      {{4, 24}, {16, 24}, {16, 52}, {112, 52}, {112, 24}, {124, 24}, {124, 68}, {4, 68}});
  DrawBody(c, cup.Grow(0.5f), LookOf(Hex(0x3fbf7f), 2.5f, 0.45f));
  c.Fill(Shape::RoundRect({64, 60}, {44, 3}, 2), WithAlpha(Hex(0x1d5c3c), 0.6f));
  for (float x : {10.0f, 118.0f}) c.Fill(Shape::Capsule({64, 16}, {x, 24}, 2.5f), Hex(0x4d5670));
  DrawBody(c, Shape::Ring({64, 12}, 8, 3), LookOf(Hex(0x8d99b3), 1.5f, 0.4f));
  out.WriteSprite("upright_seat", c);
}

// A hatch that drops things: a dark mouth in a riveted box, open at the bottom, with a
// downward chevron. The ice brick and pipe spawners sit in one.
void PaintChute(AssetWriter& out) {
  Canvas c(132, 96);
  Shape box = Shape::RoundRect({66, 40}, {60, 34}, 8);
  DrawBody(c, box, LookOf(Hex(0x6c7590), 3, 0.35f));
  Shape mouth = Shape::RoundRect({66, 70}, {44, 18}, 6);
  c.Fill(mouth.Grow(2), Hex(0x2c3347));
  c.Fill(mouth, Linear({0, 54}, {0, 88}, Hex(0x151a28), Hex(0x2f3850)));
  c.Fill(Shape::Stroke({{48, 24}, {66, 40}, {84, 24}}, 5), Hex(0xffc130));
  for (float x : {14.0f, 118.0f})
    for (float y : {14.0f, 62.0f})
      DrawBody(c, Shape::Circle({x, y}, 4), LookOf(Hex(0xc9cfdd), 1, 0.5f));
  out.WriteSprite("spawn_chute", c);
}

// The lift that rises by itself: a flat deck with no wheels, carried by two propellers under
// it, and white chevrons pointing up. Beside the wheeled runner it reads as the one that climbs.
void PaintLift(AssetWriter& out) {
  Canvas c(164, 76);
  for (float x : {40.0f, 124.0f}) {
    c.Fill(Shape::Capsule({x, 46}, {x, 56}, 3), Hex(0x2e3346));
    DrawBody(c, Shape::Ellipse({x, 62}, 22, 5), LookOf(Hex(0xc9cfdd), 1.5f, 0.5f));
  }
  Shape deck = Shape::RoundRect({82, 30}, {76, 16}, 8);
  DrawBody(c, deck, LookOf(Hex(0x3fa0dc), 2.5f, 0.45f));
  for (float x : {54.0f, 82.0f, 110.0f})
    c.Fill(Shape::Stroke({{x - 9, 36}, {x, 26}, {x + 9, 36}}, 2.8f), WithAlpha(kWhite, 0.9f));
  out.WriteSprite("runner_lift", c);
}

}  // namespace

void PaintMechanismSprites(AssetWriter& out) {
  PaintPipes(out);
  PaintPendulum(out);
  PaintRunner(out);
  PaintSmallParts(out);
  PaintBlower(out);
  PaintWheel(out);
  PaintSeat(out);
  PaintChute(out);
  PaintLift(out);
}

}  // namespace assetgen
