/*
 * Builds one Box2D circle from the radius and offset, mapped into the body's frame.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>

#include "engine/physics/B2Convert.h"

namespace engine {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
  ReflectCommon(t);
  t.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::BuildFixtures(b2Body& body, const b2FixtureDef& def,
                                     const ShapeFrame& frame) {
  float r = radius * frame.RadiusScale();
  // A zero, negative or NaN radius adds no fixture, so the collider then touches nothing.
  if (!(r > 0)) return;
  b2CircleShape shape;
  shape.m_p = ToB2(frame.Map(offset));
  shape.m_radius = r;
  AddFixture(body, def, shape);
}

}  // namespace engine
