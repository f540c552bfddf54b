#pragma once
// Outline helpers for polygon colliders. Box2D takes only convex polygons of up to eight
// vertices and aborts on degenerate ones, while level outlines may be concave, long, or drawn
// clockwise; these turn any simple outline into pieces Box2D accepts.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using Triangle = std::array<Vec2, 3>;

/// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(const std::vector<Vec2>& outline);
/// The outline without repeated points (closer than `weld`) and without straight-through
/// vertices, counter-clockwise.
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline, float weld);
/// True for a counter-clockwise outline whose every corner turns left.
bool IsConvex(const std::vector<Vec2>& ccwOutline);
/// Splits a simple counter-clockwise outline into triangles (ear clipping). An outline that
/// crosses itself yields the triangles found before the crossing stops the clipping.
std::vector<Triangle> Triangulate(const std::vector<Vec2>& ccwOutline);
/// True when Box2D can take the points as one convex polygon: 3 to 8 corners, no two closer
/// than `minEdge`, and a real area.
bool IsSolidConvex(const Vec2* points, int count, float minEdge);

}  // namespace engine
