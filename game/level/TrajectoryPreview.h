#pragma once
// The ballistic path the preview dots follow. The preview assumes the ball leaves with the preview
// velocity and falls with the gravity it is given: the launcher hands it the full world gravity,
// while the real ball falls at half of it, so the dots are a guide, not an exact prediction,
// unless the player asked for the exact preview, when it hands over the ball's own gravity.
#include "engine/core/Math.h"

namespace game {

class TrajectoryPreview {
 public:
  /// Seconds along the path between two dots (dot k sits at (k + 1) times this).
  static constexpr float kDotSpacing = 0.075f;
  /// Depth of every dot, behind the level's play plane.
  static constexpr float kDotDepth = 2;

  /// A path worked out once for a whole row of dots: its start, its velocity split along x and
  /// y (m/s) the way the dots need it, and the downward gravity (m/s^2).
  struct Path {
    engine::Vec3 start;
    engine::Vec2 along;
    float gravity = 0;
  };

  /// The path from `start` with `velocity` (m/s) under a downward gravity of `gravity` m/s^2.
  static Path PathFrom(engine::Vec3 start, engine::Vec2 velocity, float gravity);
  /// Where the path is after `seconds`; z is the dot depth.
  static engine::Vec3 PointOn(const Path& path, float seconds);
  /// The position of dot `index` (0 nearest the launcher) on the path.
  static engine::Vec3 DotOn(const Path& path, int index);

  /// Where the path from `start` with `velocity` (m/s) is after `seconds`, under a downward
  /// gravity of `gravity` m/s^2; z is the dot depth.
  static engine::Vec3 PointAt(engine::Vec3 start, engine::Vec2 velocity, float seconds,
                              float gravity);
  /// The position of dot `index` (0 nearest the launcher).
  static engine::Vec3 DotPosition(engine::Vec3 start, engine::Vec2 velocity, int index,
                                  float gravity);
};

}  // namespace game
