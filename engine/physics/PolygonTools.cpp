/*
 * Prepares outlines for Box2D. CleanOutline comes first: its counter-clockwise order is what
 * IsConvex and Triangulate rely on, as both read a positive Turn as a convex corner. IsSolidConvex
 * then judges a single finished piece. The functions work on copies and share no state.
 */
#include "engine/physics/PolygonTools.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Turn at b on the way a -> b -> c: positive when it turns left.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - b); }

// Holds for counter-clockwise triangles only; a point on an edge counts as inside.
bool InTriangle(Vec2 p, const Triangle& t) {
  return Turn(t[0], t[1], p) >= 0 && Turn(t[1], t[2], p) >= 0 && Turn(t[2], t[0], p) >= 0;
}

// Measures from the last point kept: with weld 1, points at 0, 0.6 and 1.2 along a line leave 0
// and 1.2.
std::vector<Vec2> WithoutRepeats(const std::vector<Vec2>& in, float weld) {
  std::vector<Vec2> out;
  for (Vec2 p : in)
    if (out.empty() || Distance(out.back(), p) > weld) out.push_back(p);
  while (out.size() > 1 && Distance(out.back(), out.front()) <= weld) out.pop_back();
  return out;
}

// A vertex whose neighbours make (almost) no turn adds nothing but a thin sliver.
std::vector<Vec2> WithoutStraights(std::vector<Vec2> pts) {
  bool removed = true;
  // Each removal changes the neighbours' corners, so the scan starts over. Three points are left
  // alone, even if they lie on a line.
  while (removed && pts.size() > 3) {
    removed = false;
    for (size_t i = 0; i < pts.size(); ++i) {
      Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
      float scale = Distance(a, b) * Distance(b, c);
      // Turn divided by scale is the sine of the turning angle, so the limit does not depend on
      // the outline's size.
      if (std::abs(Turn(a, b, c)) <= 1e-6f * scale) {
        pts.erase(pts.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  return pts;
}

}  // namespace

// The unit square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2; reversed, it gives -2.
float SignedArea2(const std::vector<Vec2>& outline) {
  float sum = 0;
  for (size_t i = 0; i < outline.size(); ++i)
    sum += Cross(outline[i], outline[(i + 1) % outline.size()]);
  return sum;
}

std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline, float weld) {
  std::vector<Vec2> pts = WithoutStraights(WithoutRepeats(outline, weld));
  if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

bool IsConvex(const std::vector<Vec2>& ccw) {
  size_t n = ccw.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (Turn(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) <= 0) return false;
  return true;
}

std::vector<Triangle> Triangulate(const std::vector<Vec2>& ccw) {
  std::vector<Triangle> out;
  std::vector<Vec2> rest = ccw;
  while (rest.size() > 3) {
    size_t n = rest.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      Triangle ear{rest[(i + n - 1) % n], rest[i], rest[(i + 1) % n]};
      if (Turn(ear[0], ear[1], ear[2]) <= 0) continue;
      bool blocked = false;
      for (size_t j = 0; j < n && !blocked; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        // A vertex inside the ear or on its border means that cutting here could cover ground
        // outside the outline.
        blocked = InTriangle(rest[j], ear);
      }
      if (blocked) continue;
      out.push_back(ear);
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
    }
    // Without an ear in a full pass, rest would never shrink and the loop would not end.
    if (!clipped) return out;
  }
  if (rest.size() == 3 && Turn(rest[0], rest[1], rest[2]) > 0)
    out.push_back({rest[0], rest[1], rest[2]});
  return out;
}

bool IsSolidConvex(const Vec2* points, int count, float minEdge) {
  if (count < 3 || count > 8) return false;
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (Distance(points[i], points[j]) <= minEdge) return false;
  std::vector<Vec2> outline(points, points + count);
  // With minEdge 0.005 the doubled area must exceed 0.0001, which rejects slivers whose corners
  // are far enough apart.
  return IsConvex(outline) && SignedArea2(outline) > 4 * minEdge * minEdge;
}

}  // namespace engine
