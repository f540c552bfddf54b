/*
 * Draws the button icons, each from a single Shape laid out on a 96 pixel square. The helpers only
 * build geometry by joining and cutting simple shapes; WriteIcon then gives each one the same
 * shadow, rim, shading and shine and writes it out. Since the rim grows outwards from the glyph,
 * shapes need room at the border, and narrow gaps inside them fill with the rim colour. StarShape
 * is also available to other code.
 */
#include "tools/assetgen/IconArt.h"

#include <string>

#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

constexpr int kSize = 96;
const Vec2 kMid{48, 48};
const Color kEdge = Hex(0x2a3352);

// White pictogram, dark rim and a soft drop shadow, readable on any button colour.
void WriteIcon(AssetWriter& out, const std::string& name, const Shape& glyph, Color fill = kWhite) {
  Canvas c(kSize, kSize);
  DrawShadow(c, glyph.Grow(4.5f), {0, 3}, 4, 0.35f);
  c.Fill(glyph.Grow(4.5f), kEdge);
  c.Fill(glyph, Linear({0, 12}, {0, 84}, fill, MixColor(fill, Hex(0xc8d4e8), 0.45f)));
  // Cutting away a copy moved 6 down leaves a shine only along edges that face up. On a flat top
  // it is 6 - 2.5 = 3.5 pixels thick.
  c.Fill(glyph.Grow(-2.5f).Subtract(glyph.Translate({0, 6})), WithAlpha(kWhite, 0.5f), 1.5f);
  out.WriteSprite(name, c);
}

Shape Triangle(Vec2 a, Vec2 b, Vec2 c, float round) {
  // Shrink then grow: the corners come out rounded, the size stays.
  Vec2 m = (a + b + c) / 3;
  // Moving a corner in by twice the radius pulls the sides in by exactly the radius when the
  // corner is 60 degrees (round / sin 30); for other angles the size is kept only roughly. The
  // corners must lie further than that from the middle, or they cross over.
  auto in = [&](Vec2 p) { return p + Normalised(m - p) * round * 2; };
  return Shape::Polygon({in(a), in(b), in(c)}).Grow(round);
}

Shape Arrow(float direction) {
  Shape shaft = Shape::RoundRect({40, 48}, {22, 8}, 4);
  Shape head = Triangle({50, 20}, {82, 48}, {50, 76}, 4);
  Shape arrow = shaft.Union(head);
  return direction < 0 ? arrow.MirrorX(48) : arrow;
}

// Three quarters of a circle running clockwise, the arrowhead at its end pointing on round.
Shape Retry() {
  // Angles grow clockwise because y points down. The arc goes from -60 to about 226 degrees, which
  // leaves a gap of some 74 degrees across the top for the arrowhead.
  float a0 = -kPi / 3, a1 = kPi * 4 / 3 - 0.25f;
  Shape loop = Shape::Stroke(Arc(kMid, 24, a0, a1, 24), 6.5f);
  Vec2 end = kMid + FromAngle(a1) * 24;
  // Turning the outward direction by a quarter gives the direction of travel at the end of the
  // arc, so the head follows if a1 changes.
  Vec2 out = FromAngle(a1), ahead{-out.y, out.x};
  return loop.Union(Triangle(end + out * 15, end + ahead * 18, end - out * 15, 2.5f));
}

// Ends at x = 46, which leaves the right half free for the waves or the cross.
Shape Speaker() {
  return Shape::RoundRect({22, 48}, {8, 11}, 3)
      .Union(Shape::Polygon({{20, 40}, {44, 20}, {44, 76}, {20, 56}}).Grow(2));
}

// The path is left open on the right between y = 28 and 68, where the exit arrow passes through.
Shape Door() {
  return Shape::Stroke({{52, 28}, {52, 18}, {18, 18}, {18, 78}, {52, 78}, {52, 68}}, 5.5f);
}

// The stem is added to the arc's own points so that hook and stem form one stroke. Its round end
// reaches y = 67 and the dot starts at 68.5, so they only just stay apart.
Shape Question() {
  auto curve = Arc({48, 34}, 15, kPi * 1.05f, kPi * 2.35f, 14);
  curve.push_back({48, 56});
  curve.push_back({48, 60});
  return Shape::Stroke(curve, 7).Union(Shape::Circle({48, 76}, 7.5f));
}

// A clock face with its hands at ten past ten: "later", the mark of what is still to come.
Shape Clock() {
  Shape face = Shape::Ring(kMid, 30, 5.5f);
  Shape hands = Shape::Capsule(kMid, {48, 28}, 4.5f).Union(Shape::Capsule(kMid, {64, 56}, 4.5f));
  return face.Union(hands).Union(Shape::Circle(kMid, 6));
}

}  // namespace

Shape StarShape(Vec2 centre, float radius) {
  std::vector<Vec2> pts;
  // The rounding is taken off the radius first and given back by Grow: for radius 40 the tips are
  // placed at 36 and grow by 4 to reach 40.
  float round = radius * 0.1f;
  for (int i = 0; i < 10; ++i) {
    float r = (i % 2 ? radius * 0.47f : radius) - round;
    pts.push_back(centre + FromAngle(-kPi / 2 + i * kPi / 5) * r);
  }
  return Shape::Polygon(pts).Grow(round);
}

void PaintIconSprites(AssetWriter& out) {
  WriteIcon(out, "icon_pause",
            Shape::RoundRect({34, 48}, {8, 26}, 4).Union(Shape::RoundRect({62, 48}, {8, 26}, 4)));
  WriteIcon(out, "icon_play", Triangle({28, 18}, {80, 48}, {28, 78}, 6));
  WriteIcon(out, "icon_retry", Retry());
  // The doorway is cut last, from the joined roof and walls, and runs to y = 83, one past the
  // wall's foot at 82, so it opens at the bottom.
  Shape house = Triangle({48, 12}, {86, 46}, {10, 46}, 4)
                    .Union(Shape::RoundRect({48, 60}, {25, 22}, 3))
                    .Subtract(Shape::RoundRect({48, 70}, {8, 13}, 3));
  WriteIcon(out, "icon_home", house);
  WriteIcon(out, "icon_next",
            Triangle({20, 22}, {50, 48}, {20, 74}, 4)
                .Union(Triangle({46, 22}, {76, 48}, {46, 74}, 4))
                .Union(Shape::RoundRect({80, 48}, {4.5f, 26}, 3)));
  WriteIcon(out, "icon_back", Arrow(-1));
  Shape waves = Shape::Stroke(Arc({44, 48}, 16, -0.8f, 0.8f, 10), 4.5f)
                    .Union(Shape::Stroke(Arc({44, 48}, 30, -0.8f, 0.8f, 12), 4.5f));
  WriteIcon(out, "icon_sound_on", Speaker().Union(waves));
  Shape cross = Shape::Capsule({58, 34}, {82, 62}, 5).Union(Shape::Capsule({82, 34}, {58, 62}, 5));
  WriteIcon(out, "icon_sound_off", Speaker().Union(cross));
  WriteIcon(out, "icon_help", Question());
  WriteIcon(out, "icon_info",
            Shape::Circle({48, 20}, 8.5f).Union(Shape::RoundRect({48, 60}, {8.5f, 24}, 5)));
  Shape leave =
      Shape::Capsule({42, 48}, {70, 48}, 5.5f).Union(Triangle({62, 30}, {88, 48}, {62, 66}, 3));
  WriteIcon(out, "icon_exit", Door().Union(leave));
  WriteIcon(out, "icon_star", StarShape(kMid, 40), Hex(0xffd84a));
  WriteIcon(out, "icon_clock", Clock());
  // The level page: a grid of nine level tiles.
  Shape grid = Shape::RoundRect({22, 22}, {9, 9}, 3);
  // Centres at 22, 48 and 74 keep the grid symmetric about the middle. The first tile is joined
  // twice, which changes nothing in a union.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      grid = grid.Union(Shape::RoundRect({22.0f + 26 * column, 22.0f + 26 * row}, {9, 9}, 3));
  WriteIcon(out, "icon_levels", grid);
}

}  // namespace assetgen
