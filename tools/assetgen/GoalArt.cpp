/*
 * Paints the goal and the halo for it as two separate sprites. The goal is built back to front:
 * dark tints, the mesh, the back frame, the joining strings and last the front posts, so each
 * layer covers the ones before it. The frame corners below are shared by the net outline, the
 * tints and the bars, and moving one shifts them all together.
 */
#include "tools/assetgen/GoalArt.h"

#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

constexpr int kWidth = 250;
constexpr int kHeight = 190;
const Color kPost = Hex(0xf7f8fc);
const Color kNet = Hex(0xffffff, 0.8f);

// Front frame corners and the smaller back frame seen through the mouth of the goal.
const Vec2 kFrontTopLeft{14, 14}, kFrontTopRight{236, 14};
const float kGroundY = 182;
const Vec2 kBackTopLeft{40, 44}, kBackTopRight{210, 44};
const float kBackGroundY = 160;

// The corners must stay in order round the outline. The lower edge climbs from the front feet at y
// = 182 to the back frame at 160, which keeps the ground in the mouth free of net.
Shape NetArea() {
  return Shape::Polygon({kFrontTopLeft,
                         kFrontTopRight,
                         {kFrontTopRight.x, kGroundY},
                         {kBackTopRight.x, kBackGroundY},
                         {kBackTopLeft.x, kBackGroundY},
                         {kFrontTopLeft.x, kGroundY}});
}

// A diamond mesh: two families of thin diagonal strings, clipped to the net.
void DrawMesh(Canvas& c, const Shape& area) {
  std::vector<Shape> strings;
  // Each string goes 190 across while it drops 190, so k starts at -190 to reach the left corners
  // too. A step of 13 gives diamonds about 9.2 pixels along a side.
  for (float k = -kHeight; k < kWidth + kHeight; k += 13) {
    strings.push_back(Shape::Capsule({k, 0}, {k + kHeight, float(kHeight)}, 0.75f));
    strings.push_back(Shape::Capsule({k, float(kHeight)}, {k + kHeight, 0}, 0.75f));
  }
  // The strings are merged before painting so that the translucent colour lands once per pixel;
  // filled one by one, they would show denser spots at every crossing.
  c.Fill(Shape::UnionAll(std::move(strings)).Intersect(area), kNet);
}

void DrawFrame(Canvas& c) {
  Shape back =
      Shape::UnionAll({Shape::Capsule(kBackTopLeft, kBackTopRight, 3.5f),
                       Shape::Capsule(kBackTopLeft, {kBackTopLeft.x, kBackGroundY}, 3.5f),
                       Shape::Capsule(kBackTopRight, {kBackTopRight.x, kBackGroundY}, 3.5f)});
  DrawBody(c, back, LookOf(Hex(0xcfd5e2), 1.5f, 0.2f));
  // Side and roof strings joining the front frame to the back one.
  for (auto [a, b] :
       {std::pair{kFrontTopLeft, kBackTopLeft}, std::pair{kFrontTopRight, kBackTopRight},
        std::pair{Vec2{kFrontTopLeft.x, kGroundY}, Vec2{kBackTopLeft.x, kBackGroundY}},
        std::pair{Vec2{kFrontTopRight.x, kGroundY}, Vec2{kBackTopRight.x, kBackGroundY}}})
    c.Fill(Shape::Capsule(a, b, 1.6f), Hex(0xe6eaf2));
  // The posts stop 4 above the ground line, so their round ends of radius 7 reach y = 185 and stay
  // inside the 190 high canvas.
  Shape posts =
      Shape::UnionAll({Shape::Capsule(kFrontTopLeft, kFrontTopRight, 7),
                       Shape::Capsule(kFrontTopLeft, {kFrontTopLeft.x, kGroundY - 4}, 7),
                       Shape::Capsule(kFrontTopRight, {kFrontTopRight.x, kGroundY - 4}, 7)});
  DrawShadow(c, posts, {3, 4}, 5, 0.25f);
  DrawBody(c, posts, LookOf(kPost, 2.5f, 0.6f));
  // Red bands on the posts, like a painted training goal.
  for (float y = 40; y < kGroundY - 10; y += 36)
    for (float x : {kFrontTopLeft.x, kFrontTopRight.x})
      c.Fill(Shape::RoundRect({x, y}, {7, 6}, 2).Intersect(posts), Hex(0xe8412f));
}

}  // namespace

void PaintGoalSprites(AssetWriter& out) {
  Canvas net(kWidth, kHeight);
  Shape area = NetArea();
  net.Fill(area, LinearStops({0, 0}, {0, float(kHeight)},
                             {{0, Hex(0x1c2a48, 0.22f)}, {1, Hex(0x1c2a48, 0.1f)}}));
  net.Fill(Shape::Polygon({kBackTopLeft,
                           kBackTopRight,
                           {kBackTopRight.x, kBackGroundY},
                           {kBackTopLeft.x, kBackGroundY}}),
           Hex(0x1c2a48, 0.12f));
  DrawMesh(net, area);
  DrawFrame(net);
  out.WriteSprite("goal_net", net);

  // This canvas is 25 pixels larger than the net on every side. With the two centred on each
  // other, the ring edges at x = 38 and 262 fall within a pixel of the post centres, 14 + 25 and
  // 236 + 25.
  Canvas glow(300, 240);
  Shape mouth = Shape::RoundRect({150, 120}, {105, 75}, 20);
  // Growing by 30 makes the half size 135 by 105, which leaves 15 pixels to each border for the
  // blurred edge.
  glow.Fill(mouth.Grow(30), Radial({150, 120}, 150, Hex(0xfff6b0, 0.75f), Hex(0xffd23c, 0)), 40);
  DrawGlow(glow, Shape::RoundRect({150, 120}, {112, 82}, 14).Outline(4), Hex(0xffe46b), 28);
  glow.Fill(Shape::RoundRect({150, 120}, {112, 82}, 14).Outline(2.5f), Hex(0xfffbe0, 0.9f), 3);
  out.WriteSprite("goal_glow", glow);
}

}  // namespace assetgen
