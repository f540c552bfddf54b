// Breaking a rope as the game's ball does: the message "Break" sent to a link, the two parts
// hanging on from their anchors, and nothing going wrong when there is nothing left to break.
#include "engine/rope/RopeLink.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "tests/engine/rope/RopeFixture.h"

using engine::Object;
using engine::Rope;
using engine::Vec2;
using kstest::Hold;

namespace {

class RopeLinkTest : public kstest::RopeFixture {
 protected:
  static constexpr Vec2 kLeft{-2, 5}, kRight{2, 5};
  static constexpr int kLinks = 10;

  Rope& TautRope() {
    Rope& rope = MakeRope(Anchor("Left", kLeft, Hold::StaticBody),
                          Anchor("Right", kRight, Hold::StaticBody), kLinks, 0);
    Frames(30);
    return rope;
  }
};

struct BreakCase {
  std::string name;
  int link;
  std::string brokeAwayFrom;
};

class BreaksAtTheLink : public RopeLinkTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreaksAtTheLink, EachPartHangsOnFromItsAnchor) {
  const BreakCase& c = GetParam();
  Rope& rope = TautRope();
  EXPECT_EQ(rope.Link(c.link)->SendMessage("Break"), 1);
  EXPECT_TRUE(rope.IsBroken());
  EXPECT_EQ(rope.HingeCount(), kLinks);
  std::string line = "Rope 'Rope': Link" + std::to_string(c.link) + " broke away from ";
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Debug, line + c.brokeAwayFrom));
  // Each part swings down from its anchor like a pendulum: its free end passes low, at about
  // the part's length below the anchor.
  const float length = rope.linkLength;
  const int towardsA = c.link, towardsB = kLinks - c.link;
  float lowestA = kLeft.y, lowestB = kRight.y;
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    if (towardsA > 0) lowestA = std::min(lowestA, LinkEnd(rope, c.link - 1, true).y);
    lowestB = std::min(lowestB, LinkEnd(rope, c.link, false).y);
  }
  if (towardsA > 0) {
    EXPECT_LT(Distance(LinkEnd(rope, 0, false), kLeft), 0.05f);
    EXPECT_LT(lowestA, kLeft.y - 0.8f * towardsA * length);
  }
  EXPECT_LT(Distance(LinkEnd(rope, kLinks - 1, true), kRight), 0.05f);
  EXPECT_LT(lowestB, kRight.y - 0.8f * towardsB * length);

  // Again: the hinge is already gone.
  EXPECT_EQ(rope.Link(c.link)->SendMessage("Break"), 1);
  EXPECT_EQ(rope.HingeCount(), kLinks);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Debug, "has no hinge left to break"));
}

const BreakCase kBreakCases[] = {
    {"InTheMiddle", 5, "Link4"},
    {"AtAnchorA", 0, "anchorA"},
    {"NextToAnchorB", 9, "Link8"},
};

INSTANTIATE_TEST_SUITE_P(RopeLink, BreaksAtTheLink, ::testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(RopeLinkTest, BreakingWithAnAnchorGoneIsHarmless) {
  Rope& rope = TautRope();
  world().Destroy(*world().Find("Left"));
  Frames(1);
  EXPECT_EQ(rope.HingeCount(), kLinks) << "its hinge went with the anchor's body";
  EXPECT_FALSE(rope.IsBroken()) << "no link was broken";

  rope.Link(0)->SendMessage("Break");
  EXPECT_EQ(rope.HingeCount(), kLinks);
  rope.Link(4)->SendMessage("Break");
  EXPECT_EQ(rope.HingeCount(), kLinks - 1);
  Frames(120);
  EXPECT_LT(Pos(*rope.Link(0)).y, 0) << "the part with no anchor left fell away";
  EXPECT_LT(Distance(LinkEnd(rope, kLinks - 1, true), kRight), 0.05f);
}

// The game's ball: it breaks whatever rope link it touches.
class RopeCutter : public engine::Component {
 public:
  std::vector<std::string> touched;  // "<tag> <name>" of each object touched
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Object* other = c.other.Get();
    touched.push_back(other->tag + " " + other->name);
    if (other->tag == "rope2D") other->SendMessage("Break");
  }
};

TEST_F(RopeLinkTest, ABallThatHitsALinkIsToldItIsARopeAndCutsThrough) {
  Rope& rope = TautRope();
  Object& ball = world().CreateObject("Ball");
  ball.transform().localPosition = {0.3f, 7, 0};
  ball.AddComponent<engine::Rigidbody2D>()->bullet = true;
  ball.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
  auto* cutter = ball.AddComponent<RopeCutter>();
  Frames(90);

  // 0.3 m right of the middle: Link5 spans 0 to 0.4 m.
  ASSERT_FALSE(cutter->touched.empty());
  EXPECT_EQ(cutter->touched.front(), "rope2D Link5");
  EXPECT_TRUE(rope.IsBroken());
  EXPECT_LT(Pos(ball).y, 2) << "the ball fell through the cut rope";
}

}  // namespace
