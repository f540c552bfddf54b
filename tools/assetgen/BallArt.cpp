#include "tools/assetgen/BallArt.h"

#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

const Color kPatch = Hex(0x262b38);
const Color kSeam = Hex(0x8d96aa);

// A pentagon on the ball's rim, seen edge-on: squashed along the radius, one corner pointing
// back at the centre. Returns its corners starting with that inner corner.
std::vector<Vec2> RimPentagon(Vec2 centre, float radius, float angle) {
  Vec2 u = FromAngle(angle), v{-u.y, u.x};
  Vec2 mid = centre + u * (radius * 0.93f);
  std::vector<Vec2> pts;
  for (int i = 0; i < 5; ++i) {
    Vec2 local = FromAngle(kPi + 2 * kPi * i / 5) * (radius * 0.36f);
    pts.push_back(mid + u * (local.x * 0.6f) + v * local.y);
  }
  return pts;
}

void DrawPattern(Canvas& canvas, Vec2 centre, float radius) {
  Shape ball = Shape::Circle(centre, radius);
  float start = -kPi / 2;
  std::vector<Vec2> middle = RegularPolygon(centre, radius * 0.34f, 5, start);
  std::vector<std::vector<Vec2>> rim;
  for (int i = 0; i < 5; ++i) rim.push_back(RimPentagon(centre, radius, start + 2 * kPi * i / 5));
  float seam = std::max(0.6f, radius * 0.03f);
  for (int i = 0; i < 5; ++i) {
    int next = (i + 1) % 5;
    canvas.Fill(Shape::Capsule(middle[i], rim[i][0], seam), kSeam);
    // The side corners of neighbouring rim patches close the hexagon between them.
    canvas.Fill(Shape::Capsule(rim[i][4], rim[next][1], seam).Intersect(ball), kSeam);
  }
  canvas.Fill(Shape::Polygon(middle).Grow(radius * 0.03f), kPatch);
  for (const auto& patch : rim)
    canvas.Fill(Shape::Polygon(patch).Grow(radius * 0.03f).Intersect(ball), kPatch);
}

}  // namespace

void DrawSoccerBall(Canvas& canvas, Vec2 centre, float radius) {
  Shape ball = Shape::Circle(centre, radius);
  canvas.Fill(ball.Grow(std::max(1.5f, radius * 0.07f)), Hex(0x1d2230));
  Vec2 light = centre + Vec2{-0.35f, -0.4f} * radius;
  canvas.Fill(ball, Radial(light, radius * 1.6f, Hex(0xffffff), Hex(0xc9d1e0)));
  DrawPattern(canvas, centre, radius);
  // Shade the side away from the light, then a bright spot where it lands.
  canvas.Fill(ball, RadialStops(light, radius * 1.75f,
                                {{0, WithAlpha(kBlack, 0)},
                                 {0.55f, WithAlpha(Hex(0x1b2440), 0.05f)},
                                 {1, WithAlpha(Hex(0x1b2440), 0.5f)}}));
  canvas.Fill(
      Shape::Ellipse(centre + Vec2{-0.33f, -0.45f} * radius, radius * 0.32f, radius * 0.17f, -0.6f),
      WithAlpha(kWhite, 0.65f), std::max(1.5f, radius * 0.12f));
}

void PaintBallSprites(AssetWriter& out) {
  Canvas ball(76, 76);
  DrawSoccerBall(ball, {38, 38}, 35);
  out.WriteSprite("ball", ball);

  Canvas shadow(88, 28);
  shadow.Fill(Shape::Ellipse({44, 14}, 36, 8), Color{0.05f, 0.07f, 0.12f, 0.45f}, 10);
  out.WriteSprite("ball_shadow", shadow);
}

}  // namespace assetgen
