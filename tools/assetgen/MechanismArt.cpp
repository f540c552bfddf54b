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

}  // namespace

void PaintMechanismSprites(AssetWriter& out) {
  PaintPipes(out);
  PaintPendulum(out);
  PaintRunner(out);
  PaintSmallParts(out);
}

}  // namespace assetgen
