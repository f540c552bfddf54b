// Where a rope's links lie when it is built: every link at its full length, the ends on the
// anchors, slack hanging below the gap and a free end laid towards the other point.
#include "engine/rope/RopeLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::RopeLayout;
using engine::Vec2;

namespace {

struct LayoutCase {
  std::string name;
  Vec2 start, end;
  bool startHeld, endHeld;
  int linkCount;
  float linkLength;
  int expectedCount;
  float expectedLength;
  std::optional<Vec2> freeEnd;  // where the free end lies, for a rope held at one end
};

class RopeLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

// Positive on the left of the line from a to b, which is above a line that runs to the right.
float Side(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

TEST_P(RopeLayoutCases, LinksAtFullLengthFromEndToEnd) {
  const LayoutCase& c = GetParam();
  std::string problem;
  auto layout =
      RopeLayout::Make(c.start, c.end, c.startHeld, c.endHeld, c.linkCount, c.linkLength, &problem);
  ASSERT_TRUE(layout) << problem;
  EXPECT_EQ(layout->count, c.expectedCount);
  EXPECT_NEAR(layout->linkLength, c.expectedLength, 1e-5);
  ASSERT_EQ(layout->points.size(), size_t(c.expectedCount + 1));
  for (int i = 0; i < layout->count; ++i)
    EXPECT_NEAR(Distance(layout->points[i], layout->points[i + 1]), layout->linkLength, 1e-4)
        << "link " << i;
  const Vec2 first = layout->points.front(), last = layout->points.back();
  // Held ends on their anchors, a free end where it was laid.
  Vec2 wantFirst = c.startHeld || !c.freeEnd ? c.start : *c.freeEnd;
  Vec2 wantLast = c.endHeld || !c.freeEnd ? c.end : *c.freeEnd;
  EXPECT_NEAR(Distance(first, wantFirst), 0, 1e-4);
  EXPECT_NEAR(Distance(last, wantLast), 0, 1e-4);
  if (c.startHeld && c.endHeld) {
    // Rightwards the slack hangs on the right-hand side of the gap, which is below it.
    Vec2 a = c.start.x <= c.end.x ? c.start : c.end, b = c.start.x <= c.end.x ? c.end : c.start;
    for (const Vec2& p : layout->points) EXPECT_LE(Side(a, b, p), 1e-4) << "above the gap";
  }
}

const LayoutCase kLayoutCases[] = {
    {"TautEven", {-2, 5}, {2, 5}, true, true, 8, 0, 8, 0.5f, {}},
    {"SlackEven", {-2, 5}, {2, 5}, true, true, 10, 0.5f, 10, 0.5f, {}},
    {"SlackOdd", {-2, 5}, {2, 5}, true, true, 9, 0.6f, 9, 0.6f, {}},
    {"SlackBetweenSlantedAnchors", {0, 0}, {3, 4}, true, true, 6, 1, 6, 1, {}},
    {"SlackLeftwards", {2, 5}, {-2, 5}, true, true, 7, 1, 7, 1, {}},
    {"TooShortLinksStretchToTheGap", {-2, 5}, {2, 5}, true, true, 4, 0.5f, 4, 1, {}},
    {"CountFromLength", {-2, 5}, {2, 5}, true, true, 0, 0.3f, 14, 0.3f, {}},
    {"CountFromALengthThatFitsExactly", {-2, 5}, {2, 5}, true, true, 0, 0.4f, 10, 0.4f, {}},
    {"OneLinkSpansTheGap", {-2, 5}, {2, 5}, true, true, 1, 9, 1, 4, {}},
    {"FreeEndTowardsTheEndPoint", {0, 5}, {2, 5}, true, false, 8, 0, 8, 0.25f, Vec2{2, 5}},
    {"FreeStartTowardsTheStartPoint", {0, 1}, {0, 5}, false, true, 4, 1.5f, 4, 1.5f, Vec2{0, -1}},
    {"FreeEndOnTheAnchorHangsDown", {1, 5}, {1, 5}, true, false, 3, 0.5f, 3, 0.5f, Vec2{1, 3.5f}},
};

INSTANTIATE_TEST_SUITE_P(RopeLayout, RopeLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
