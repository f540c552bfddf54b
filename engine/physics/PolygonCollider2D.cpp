/*
 * Turns the outline into Box2D polygon fixtures: the points are mapped through the frame, cleaned,
 * then added whole or as triangles, with AddConvex as the last gate for each piece.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_polygon_shape.h>

#include "engine/physics/B2Convert.h"
#include "engine/physics/PolygonTools.h"

namespace engine {

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
  ReflectCommon(t);
  t.Field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::BuildFixtures(b2Body& body, const b2FixtureDef& def,
                                      const ShapeFrame& frame) {
  std::vector<Vec2> mapped;
  mapped.reserve(points.size());
  for (Vec2 p : points) mapped.push_back(frame.Map(p + offset));
  // Cleaned after mapping, so that the tolerance applies to the sizes Box2D gets.
  std::vector<Vec2> outline = CleanOutline(mapped, b2_linearSlop);
  // Box2D's usual limit is 8 vertices, so a convex outline of 9 is cut into 7 triangles.
  if (outline.size() <= b2_maxPolygonVertices && IsConvex(outline)) {
    AddConvex(body, def, outline.data(), static_cast<int>(outline.size()));
    return;
  }
  for (const Triangle& t : Triangulate(outline)) AddConvex(body, def, t.data(), 3);
}

void PolygonCollider2D::AddConvex(b2Body& body, const b2FixtureDef& def, const Vec2* corners,
                                  int count) {
  // Slivers thinner than Box2D's tolerance would abort it; they add nothing a player could hit.
  if (!IsSolidConvex(corners, count, b2_linearSlop)) return;
  // The check above also caps count at 8, which keeps the copy within this array.
  b2Vec2 vs[b2_maxPolygonVertices];
  for (int i = 0; i < count; ++i) vs[i] = ToB2(corners[i]);
  b2PolygonShape shape;
  shape.Set(vs, count);
  AddFixture(body, def, shape);
}

}  // namespace engine
