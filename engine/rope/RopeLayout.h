#pragma once
// Where the links of a rope lie when it is built: how many links of what length, and the points
// where one link ends and the next begins. A rope held at both ends and longer than the gap
// between them is laid in a V (or a flat-bottomed V for an odd count) so that every link starts
// at its full length and no hinge has to snap into place; a rope held at one end is laid
// straight from that end towards the other point.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RopeLayout {
  int count = 0;
  float linkLength = 0;  // metres
  /// count + 1 points: link i runs from points[i] to points[i + 1], points[0] at the start.
  std::vector<Vec2> points;

  /// Shortest link a rope may have, in metres: thinner slivers make Box2D's solver jitter.
  static constexpr float kMinLinkLength = 0.01f;
  /// Most links one rope may have; more is a data mistake, not a rope.
  static constexpr int kMaxLinks = 200;

  /// Lays a rope from `start` to `end` (world metres). `linkCount` > 0 fixes the count and
  /// `linkLength` > 0 the length; with only one of them the other spans the gap. A rope held at
  /// both ends is never shorter than the gap. Nothing (and `problem` set) when the numbers make
  /// no rope.
  static std::optional<RopeLayout> Make(Vec2 start, Vec2 end, bool startHeld, bool endHeld,
                                        int linkCount, float linkLength, std::string* problem);
};

}  // namespace engine
