#include "engine/physics/EdgeCollider2D.h"

#include <box2d/b2_edge_shape.h>

#include "engine/physics/B2Convert.h"

namespace engine {

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
  ReflectCommon(t);
  t.Field("points", &EdgeCollider2D::points);
}

void EdgeCollider2D::BuildFixtures(b2Body& body, const b2FixtureDef& def, const ShapeFrame& frame) {
  // Separate two-sided segments: Box2D's chains collide from one side only, and an edge drawn
  // by a level designer must stop the ball whichever way it comes.
  bool havePrevious = false;
  Vec2 previous;
  for (Vec2 p : points) {
    Vec2 q = frame.Map(p + offset);
    if (havePrevious && Distance(previous, q) <= b2_linearSlop) continue;
    if (havePrevious) {
      b2EdgeShape shape;
      shape.SetTwoSided(ToB2(previous), ToB2(q));
      AddFixture(body, def, shape);
    }
    previous = q;
    havePrevious = true;
  }
}

}  // namespace engine
