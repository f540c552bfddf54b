#include "engine/rope/RopeLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this a gap has no direction worth following.
constexpr float kTinyGap = 1e-4f;
// A count worked out from a length that fits the gap to the last bit must not gain a link.
constexpr double kCountSlack = 1e-4;

Vec2 DirectionOr(Vec2 from, Vec2 to, Vec2 fallback) {
  float d = Distance(from, to);
  return d > kTinyGap ? (to - from) / d : fallback;
}

std::vector<Vec2> Straight(Vec2 from, Vec2 direction, int count, float length) {
  std::vector<Vec2> points;
  for (int i = 0; i <= count; ++i) points.push_back(from + direction * (length * i));
  return points;
}

// Two equal sides meeting below the gap, with one flat link at the bottom when the count is odd:
// every link at its full length and the rope's ends exactly on the anchors.
std::vector<Vec2> Sagging(Vec2 start, Vec2 end, int count, float length) {
  if (count == 1) return {start, end};
  Vec2 along = DirectionOr(start, end, {1, 0});
  Vec2 right{along.y, -along.x}, left{-along.y, along.x};
  Vec2 down = right.y <= left.y ? right : left;
  int perSide = count / 2;
  float flat = count % 2 ? length : 0;
  float half = (Distance(start, end) - flat) / 2;
  float side = perSide * length;
  float depth = std::sqrt(std::max(0.0f, side * side - half * half));
  Vec2 cornerA = start + along * half + down * depth;
  Vec2 cornerB = cornerA + along * flat;
  std::vector<Vec2> points;
  for (int j = 0; j <= perSide; ++j) points.push_back(Lerp(start, cornerA, float(j) / perSide));
  if (flat > 0) points.push_back(cornerB);
  for (int j = 1; j <= perSide; ++j) points.push_back(Lerp(cornerB, end, float(j) / perSide));
  return points;
}

bool Size(float gap, bool bothHeld, int linkCount, float linkLength, RopeLayout& out,
          std::string& problem) {
  double count = linkCount;
  double length = linkLength;
  if (linkCount > 0) {
    if (linkLength <= 0) length = gap / linkCount;
  } else if (linkLength > 0) {
    count = std::max(1.0, std::ceil(gap / length - kCountSlack));
  } else {
    problem = "needs a linkCount or a linkLength above 0";
    return false;
  }
  if (bothHeld) length = count == 1 ? gap : std::max(length, gap / count);
  if (count > RopeLayout::kMaxLinks) {
    problem = "would need " + std::to_string(static_cast<long long>(count)) + " links, more than " +
              std::to_string(RopeLayout::kMaxLinks);
    return false;
  }
  if (!(length >= RopeLayout::kMinLinkLength)) {
    problem = "its links would be shorter than 1 cm";
    return false;
  }
  out.count = static_cast<int>(count);
  out.linkLength = static_cast<float>(length);
  return true;
}

}  // namespace

std::optional<RopeLayout> RopeLayout::Make(Vec2 start, Vec2 end, bool startHeld, bool endHeld,
                                           int linkCount, float linkLength, std::string* problem) {
  RopeLayout layout;
  std::string why;
  if (!Size(Distance(start, end), startHeld && endHeld, linkCount, linkLength, layout, why)) {
    if (problem) *problem = why;
    return std::nullopt;
  }
  const int n = layout.count;
  const float len = layout.linkLength;
  if (startHeld && endHeld) {
    layout.points = Sagging(start, end, n, len);
  } else if (endHeld) {
    // Laid out from the held end, then listed from the start like every rope.
    layout.points = Straight(end, DirectionOr(end, start, {0, -1}), n, len);
    std::reverse(layout.points.begin(), layout.points.end());
  } else {
    layout.points = Straight(start, DirectionOr(start, end, {0, -1}), n, len);
  }
  return layout;
}

}  // namespace engine
