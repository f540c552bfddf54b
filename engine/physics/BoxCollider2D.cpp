#include "engine/physics/BoxCollider2D.h"

#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "engine/physics/B2Convert.h"

namespace engine {

namespace {
constexpr float kMinArea = 1e-6f;  // m^2, a quarter of the box
}  // namespace

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  ReflectCommon(t);
  t.Field("size", &BoxCollider2D::size);
}

void BoxCollider2D::SetSize(Vec2 newSize) {
  size = newSize;
  Sync();
}

void BoxCollider2D::BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) {
  float hx = std::abs(size.x * frame.scale.x) / 2;
  float hy = std::abs(size.y * frame.scale.y) / 2;
  // Box2D aborts when it weighs a box with next to no area.
  if (!(hx * hy > kMinArea)) return;
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, ToB2(frame.Map(offset)), frame.rotation * kDeg2Rad);
  AddFixture(body, def, shape);
}

}  // namespace engine
