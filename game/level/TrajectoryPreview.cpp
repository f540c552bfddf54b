#include "game/level/TrajectoryPreview.h"

#include <cmath>

namespace game {

TrajectoryPreview::Path TrajectoryPreview::PathFrom(engine::Vec3 start, engine::Vec2 velocity,
                                                    float gravity) {
  // Through the angle and the speed, as the aim is read: the split velocity then matches the
  // path that the angle describes, dot for dot.
  const float angle = std::atan2(velocity.y, velocity.x);
  const float speed = velocity.Length();
  return {start, {speed * std::cos(angle), speed * std::sin(angle)}, gravity};
}

engine::Vec3 TrajectoryPreview::PointOn(const Path& path, float seconds) {
  return {path.start.x + path.along.x * seconds,
          path.start.y + path.along.y * seconds - 0.5f * path.gravity * seconds * seconds,
          kDotDepth};
}

engine::Vec3 TrajectoryPreview::DotOn(const Path& path, int index) {
  return PointOn(path, kDotSpacing * static_cast<float>(index + 1));
}

engine::Vec3 TrajectoryPreview::PointAt(engine::Vec3 start, engine::Vec2 velocity, float seconds,
                                        float gravity) {
  return PointOn(PathFrom(start, velocity, gravity), seconds);
}

engine::Vec3 TrajectoryPreview::DotPosition(engine::Vec3 start, engine::Vec2 velocity, int index,
                                            float gravity) {
  return DotOn(PathFrom(start, velocity, gravity), index);
}

}  // namespace game
