#pragma once
// A mover's turn, kept with its cosine and sine: a bubble or a pipe piece keeps one turn for its
// whole life, and a thousand of them gliding at once should not pay the trigonometry again every
// frame. Turning a vector gives exactly what engine::Rotate gives for the same angle.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class Heading {
 public:
  engine::Vec2 Turn(engine::Vec2 v, float degrees) {
    if (degrees == 0) return v;  // as engine::Rotate: an unturned vector stays bit for bit
    if (degrees != degrees_) {
      const float r = degrees * engine::kDeg2Rad;
      c_ = std::cos(r);
      s_ = std::sin(r);
      degrees_ = degrees;
    }
    return {v.x * c_ - v.y * s_, v.x * s_ + v.y * c_};
  }

 private:
  float degrees_ = 0;  // 0 is never cached: it takes the early return
  float c_ = 1, s_ = 0;
};

/// Moves a transform by `step` world units. A root's local position is its world position, so
/// it is moved directly; a child goes through the world position and back.
inline void MoveInWorld(engine::Transform& t, engine::Vec2 step) {
  const engine::Vec3 by(step.x, step.y, 0);
  if (!t.parent()) {
    t.localPosition = t.localPosition + by;
    return;
  }
  t.SetPosition(t.position() + by);
}

}  // namespace game
