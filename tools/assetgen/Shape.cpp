/*
 * Describes 2D regions as a distance function paired with a bounding box, and derives new regions
 * from old ones. Each operation captures copies of its inputs' functions in a new closure, so the
 * originals stay unchanged and a query runs from the outermost operation inward. Every operation
 * must also produce a box that still covers the region, because UnionAll skips parts by their
 * boxes. The curve helpers at the end return plain point lists that can feed Stroke or Polygon.
 */
#include "tools/assetgen/Shape.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace assetgen {

namespace {

Bounds Expand(Bounds b, float r) { return {b.x0 - r, b.y0 - r, b.x1 + r, b.y1 + r}; }

Bounds Join(Bounds a, Bounds b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not overlap give an inverted result: x ranges 0 to 10 and 20 to 30 meet as x0 =
// 20, x1 = 10.
Bounds Meet(Bounds a, Bounds b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Needs at least one point, so Polygon and Stroke do too.
Bounds BoxOf(const std::vector<Vec2>& points) {
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (Vec2 p : points) b = Join(b, {p.x, p.y, p.x, p.y});
  return b;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = Dot(ba, ba);
  // Clamping keeps the nearest point on the segment; when both ends coincide, h = 0 avoids a
  // division by zero and measures to a.
  float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0;
  return Length(pa - ba * h);
}

}  // namespace

Shape::Shape(Sdf sdf, Bounds box) : sdf_(std::move(sdf)), box_(box) {}

Shape Shape::Circle(Vec2 c, float r) {
  return Shape([c, r](Vec2 p) { return Length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Shape::Ellipse(Vec2 c, float rx, float ry, float angle) {
  // A close approximation of the true ellipse distance, good to well under a pixel near the edge.
  auto sdf = [c, rx, ry, angle](Vec2 p) {
    Vec2 q = Rotated(p - c, -angle);
    float k0 = Length({q.x / rx, q.y / ry});
    float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
    // At the centre both lengths are zero and the quotient below is undefined; the edge is the
    // shorter radius away.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
  };
  float e = std::max(rx, ry);
  return Shape(sdf, {c.x - e, c.y - e, c.x + e, c.y + e});
}

Shape Shape::RoundRect(Vec2 c, Vec2 half, float radius, float angle) {
  // A larger radius would overrun the sides: half size 10 by 4 with radius 6 gets radius 4.
  radius = std::min({radius, half.x, half.y});
  auto sdf = [c, half, radius, angle](Vec2 p) {
    Vec2 q = Rotated(p - c, -angle);
    Vec2 d{std::abs(q.x) - half.x + radius, std::abs(q.y) - half.y + radius};
    Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    // The first term measures outside the inner rectangle, the second inside it. For half size 10
    // by 5, radius 2 and q = (13, 0), d is (5, -3) and the result 5 + 0 - 2 = 3.
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
  };
  float e = Length(half);
  return Shape(sdf, {c.x - e, c.y - e, c.x + e, c.y + e});
}

Shape Shape::Polygon(std::vector<Vec2> pts) {
  // The box has to be taken before the points are moved into the closure.
  Bounds box = BoxOf(pts);
  auto sdf = [pts = std::move(pts)](Vec2 p) {
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    size_t n = pts.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      Vec2 a = pts[i], b = pts[j];
      best = std::min(best, SegmentDistance(p, a, b));
      // Counts edges crossed to the right of p; an odd count means inside. The y test skips
      // horizontal edges, so the division is never by zero, and counts a shared corner
      // consistently.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside ? -best : best;
  };
  return Shape(sdf, box);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float r) { return Tapered(a, b, r, r); }

Shape Shape::Tapered(Vec2 a, Vec2 b, float ra, float rb) {
  auto sdf = [a, b, ra, rb](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0;
    // The radius follows the nearest point on the axis: halfway from 4 to 2 it is 3.
    return Length(pa - ba * h) - Mix(ra, rb, h);
  };
  float e = std::max(ra, rb);
  return Shape(sdf, Expand(Join({a.x, a.y, a.x, a.y}, {b.x, b.y, b.x, b.y}), e));
}

Shape Shape::Stroke(std::vector<Vec2> pts, float r) {
  Bounds box = Expand(BoxOf(pts), r);
  auto sdf = [pts = std::move(pts), r](Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 1; i < pts.size(); ++i)
      best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i]));
    // A single point has no segments, so it becomes a dot of radius r.
    if (pts.size() == 1) best = Length(p - pts[0]);
    return best - r;
  };
  return Shape(sdf, box);
}

Shape Shape::Ring(Vec2 c, float radius, float halfWidth) {
  return Circle(c, radius).Outline(halfWidth);
}

Shape Shape::Below(std::function<float(float)> height, float x0, float x1, float bottom) {
  // The vertical gap is divided by the slope so the edge stays one pixel wide on steep hills.
  auto sdf = [height = std::move(height)](Vec2 p) {
    float h = height(p.x);
    float slope = (height(p.x + 0.5f) - height(p.x - 0.5f));
    // On a 45 degree slope a vertical gap of 10 becomes about 7.1. The distance ignores x0, x1 and
    // bottom, which live only in the box.
    return (h - p.y) / std::sqrt(1 + slope * slope);
  };
  float top = -1e4f;
  return Shape(sdf, {x0, top, x1, bottom});
}

Shape Shape::UnionAll(std::vector<Shape> parts) {
  // Starting from the first part's box keeps the default box at the origin from stretching the
  // result.
  Bounds box = parts.empty() ? Bounds{} : parts[0].box_;
  for (const Shape& s : parts) box = Join(box, s.box_);
  auto sdf = [parts = std::move(parts)](Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (const Shape& s : parts) {
      // Distance to a box never exceeds the distance to what is inside it.
      float dx = std::max({s.box_.x0 - p.x, 0.0f, p.x - s.box_.x1});
      float dy = std::max({s.box_.y0 - p.y, 0.0f, p.y - s.box_.y1});
      // Once p is inside some part, the rest are still checked, since an overlapping part may hold
      // it deeper.
      if (dx * dx + dy * dy >= best * best && best > 0) continue;
      best = std::min(best, s.sdf_(p));
    }
    return best;
  };
  return Shape(sdf, box);
}

Shape Shape::Union(const Shape& o) const {
  auto sa = sdf_, sb = o.sdf_;
  return Shape([sa, sb](Vec2 p) { return std::min(sa(p), sb(p)); }, Join(box_, o.box_));
}

Shape Shape::Intersect(const Shape& o) const {
  auto sa = sdf_, sb = o.sdf_;
  return Shape([sa, sb](Vec2 p) { return std::max(sa(p), sb(p)); }, Meet(box_, o.box_));
}

Shape Shape::Subtract(const Shape& o) const {
  auto sa = sdf_, sb = o.sdf_;
  // Negating a distance swaps inside and outside; cutting cannot enlarge the region, so the box
  // stays.
  return Shape([sa, sb](Vec2 p) { return std::max(sa(p), -sb(p)); }, box_);
}

Shape Shape::Grow(float r) const {
  auto s = sdf_;
  // Shrinking leaves the box as it was, which still covers the shape.
  return Shape([s, r](Vec2 p) { return s(p) - r; }, Expand(box_, std::max(r, 0.0f)));
}

Shape Shape::Outline(float w) const {
  auto s = sdf_;
  return Shape([s, w](Vec2 p) { return std::abs(s(p)) - w; }, Expand(box_, w));
}

Shape Shape::Translate(Vec2 by) const {
  auto s = sdf_;
  return Shape([s, by](Vec2 p) { return s(p - by); },
               {box_.x0 + by.x, box_.y0 + by.y, box_.x1 + by.x, box_.y1 + by.y});
}

Shape Shape::Rotate(Vec2 pivot, float angle) const {
  auto s = sdf_;
  Vec2 corners[4] = {
      {box_.x0, box_.y0}, {box_.x1, box_.y0}, {box_.x0, box_.y1}, {box_.x1, box_.y1}};
  std::vector<Vec2> turned;
  for (Vec2 c : corners) turned.push_back(pivot + Rotated(c - pivot, angle));
  // The query point turns backwards while the box corners turn forwards. The new upright box is
  // looser: a 10 by 10 box turned 45 degrees becomes about 14.1 wide.
  return Shape([s, pivot, angle](Vec2 p) { return s(pivot + Rotated(p - pivot, -angle)); },
               BoxOf(turned));
}

Shape Shape::MirrorX(float axis) const {
  auto s = sdf_;
  // Mirroring swaps left and right, so the new x0 comes from the old x1: about axis 50, 10 to 30
  // becomes 70 to 90.
  return Shape(
      [s, axis](Vec2 p) {
        return s({2 * axis - p.x, p.y});
      },
      {2 * axis - box_.x1, box_.y0, 2 * axis - box_.x0, box_.y1});
}

// Returns segments + 1 points with both ends included; segments must be at least 1, or t is 0 / 0.
std::vector<Vec2> QuadBezier(Vec2 a, Vec2 c, Vec2 b, int segments) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= segments; ++i) {
    float t = float(i) / segments;
    pts.push_back(Lerp(Lerp(a, c, t), Lerp(c, b, t), t));
  }
  return pts;
}

std::vector<Vec2> CubicBezier(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int segments) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= segments; ++i) {
    float t = float(i) / segments;
    Vec2 ab = Lerp(a, c1, t), bc = Lerp(c1, c2, t), cd = Lerp(c2, b, t);
    pts.push_back(Lerp(Lerp(ab, bc, t), Lerp(bc, cd, t), t));
  }
  return pts;
}

std::vector<Vec2> Arc(Vec2 c, float r, float a0, float a1, int segments) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= segments; ++i)
    pts.push_back(c + FromAngle(Mix(a0, a1, float(i) / segments)) * r);
  return pts;
}

// The angles apply before the radii stretch the circle, so with rx = 20 and ry = 10, 45 degrees
// gives about (14.1, 7.1), not a 45 degree direction.
std::vector<Vec2> EllipseArc(Vec2 c, float rx, float ry, float a0, float a1, int segments) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= segments; ++i) {
    Vec2 u = FromAngle(Mix(a0, a1, float(i) / segments));
    pts.push_back(c + Vec2{u.x * rx, u.y * ry});
  }
  return pts;
}

std::vector<Vec2> RegularPolygon(Vec2 c, float r, int sides, float start) {
  std::vector<Vec2> pts;
  // The first corner is not repeated, as Polygon closes the loop itself.
  for (int i = 0; i < sides; ++i) pts.push_back(c + FromAngle(start + 2 * kPi * i / sides) * r);
  return pts;
}

}  // namespace assetgen
