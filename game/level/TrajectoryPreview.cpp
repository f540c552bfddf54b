#include "game/level/TrajectoryPreview.h"

#include <cmath>

namespace game {

engine::Vec3 TrajectoryPreview::PointAt(engine::Vec3 start, engine::Vec2 velocity, float seconds,
                                        float gravity) {
  const float angle = std::atan2(velocity.y, velocity.x);
  const float speed = velocity.Length();
  return {start.x + speed * std::cos(angle) * seconds,
          start.y + speed * std::sin(angle) * seconds - 0.5f * gravity * seconds * seconds,
          kDotDepth};
}

engine::Vec3 TrajectoryPreview::DotPosition(engine::Vec3 start, engine::Vec2 velocity, int index,
                                            float gravity) {
  return PointAt(start, velocity, kDotSpacing * static_cast<float>(index + 1), gravity);
}

}  // namespace game
