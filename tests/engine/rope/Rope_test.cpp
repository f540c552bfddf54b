// Ropes as a level shows them: hung between anchors of every kind, swinging from one end, built
// from scene data, refused with a warning when the data makes no rope, and gone cleanly with
// their object.
#include <box2d/b2_world.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneLoader.h"
#include "tests/engine/rope/RopeFixture.h"

using engine::Object;
using engine::Rope;
using engine::Vec2;
using kstest::Hold;

namespace {

class RopeTest : public kstest::RopeFixture {};

struct HangCase {
  std::string name;
  Hold hold;
  // A zero in linkCount or linkLength leaves that value to be worked out from the other one and
  // the gap. The anchors are 4 m apart, so 8 links with no length get 4 / 8 = 0.5 m each, and a
  // length of 0.3 m with no count gives 4 / 0.3 = 13.3, rounded up to 14 links.
  int linkCount;
  float linkLength;
  int expectedLinks;
  float expectedLength;
  float minSag;  // how far the middle hangs below the anchors after a second, at least
};

class HangsBetweenAnchors : public RopeTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(HangsBetweenAnchors, SagsInTheMiddleAndHoldsOnAtBothEnds) {
  const HangCase& c = GetParam();
  const Vec2 left{-2, 5}, right{2, 5};
  Rope& rope = MakeRope(Anchor("Left", left, c.hold), Anchor("Right", right, c.hold), c.linkCount,
                        c.linkLength);
  Frames(60);

  // Fatal on purpose: the loop and the end checks below index links by the expected count.
  ASSERT_EQ(rope.links().size(), size_t(c.expectedLinks));
  EXPECT_EQ(rope.linkCount, c.expectedLinks) << "the field tells the count built";
  // Like linkCount, the field is written back with the length in use, so a case that passed 0
  // reads 0.5 here.
  EXPECT_NEAR(rope.linkLength, c.expectedLength, 1e-4);
  for (int i = 0; i < c.expectedLinks; ++i) {
    const Object* link = rope.Link(i);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->name, "Link" + std::to_string(i));
    EXPECT_EQ(link->tag, "rope2D");
    EXPECT_EQ(link->transform().parent(), &rope.object());
  }
  EXPECT_FALSE(rope.IsBroken());
  // One hinge between each pair of neighbours and one at each anchor: 8 links make 7 + 2 = 9.
  EXPECT_EQ(rope.HingeCount(), c.expectedLinks + 1);
  // The flag of LinkEnd picks the end of the link: false is the end towards anchorA, true the one
  // towards anchorB. Link 0 is the one at anchorA.
  EXPECT_LT(Distance(LinkEnd(rope, 0, false), left), 0.05f);
  EXPECT_LT(Distance(LinkEnd(rope, c.expectedLinks - 1, true), right), 0.05f);
  // Integer division: of 9 links this is Link4, the true middle, and of 8 links it is also Link4,
  // the first one right of the middle.
  float middle = Pos(*rope.Link(c.expectedLinks / 2)).y;
  EXPECT_LT(middle, left.y - c.minSag);
}

const HangCase kHangCases[] = {
    {"TautBetweenStaticBodies", Hold::StaticBody, 8, 0, 8, 0.5f, 0.1f},
    {"CountFromLengthBetweenWorldPoints", Hold::WorldPoint, 0, 0.3f, 14, 0.3f, 0.4f},
    {"SlackOddCount", Hold::StaticBody, 9, 0.6f, 9, 0.6f, 1.5f},
    {"SlackEvenCount", Hold::WorldPoint, 10, 0.5f, 10, 0.5f, 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Rope, HangsBetweenAnchors, ::testing::ValuesIn(kHangCases),
                         [](const auto& info) { return info.param.name; });

struct SwingCase {
  std::string name;
  Hold holdA, holdB;  // one of them is the static post at (0, 5)
};

class SwingsFromOneEnd : public RopeTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingsFromOneEnd, ReleasedLevelItSwingsPastThePost) {
  const SwingCase& c = GetParam();
  const Vec2 post{0, 5}, other{2, 5};
  // Works because each case holds exactly one side with a static body; that side is the post, and
  // the other side is free or carries the weight.
  bool postAtA = c.holdA == Hold::StaticBody;
  Object* a = Anchor("A", postAtA ? post : other, c.holdA);
  Object* b = Anchor("B", postAtA ? other : post, c.holdB);
  // A free end starts at the rope object's own position.
  Rope& rope = MakeRope(a, b, 8, 0, other);
  Frames(1);
  ASSERT_EQ(rope.links().size(), 8u);
  // The gap from post to free point is 2 m and no length is given, so each of the 8 links gets
  // 0.25 m.
  const float length = 8 * rope.linkLength;
  EXPECT_NEAR(length, 2, 1e-4);

  // Both extremes are gathered over every frame, since the end is at its far left or at full
  // stretch only for a moment. The start values are the ones that any real swing must beat.
  float leftmost = other.x, farthest = 0;
  for (int f = 0; f < 180; ++f) {
    Frames(1);
    // The moving end is the far end of the last link when the post is at A, and the near end of
    // the first link when it is at B.
    Vec2 swinging = postAtA ? LinkEnd(rope, 7, true) : LinkEnd(rope, 0, false);
    leftmost = std::min(leftmost, swinging.x);
    farthest = std::max(farthest, Distance(swinging, post));
  }
  // An end that merely dropped would hang at the post's x of 0, so reaching -0.5 takes a real
  // swing through the bottom.
  EXPECT_LT(leftmost, post.x - 0.5f) << "it swung down and up the other side";
  // Box2D's hinges give a little under a heavy weight at the bottom of the swing.
  EXPECT_LT(farthest, length * 1.1f) << "never much further from the post than the rope is long";
  Vec2 held = postAtA ? LinkEnd(rope, 0, false) : LinkEnd(rope, 7, true);
  EXPECT_LT(Distance(held, post), 0.05f);
  // A free end has no hinge, which leaves 7 between the links and 1 at the post. A weight counts
  // as an anchor and adds the ninth.
  EXPECT_EQ(rope.HingeCount(), c.holdA == Hold::Nothing || c.holdB == Hold::Nothing ? 8 : 9);
}

const SwingCase kSwingCases[] = {
    {"FreeEndAtB", Hold::StaticBody, Hold::Nothing},
    {"FreeEndAtA", Hold::Nothing, Hold::StaticBody},
    {"WeightOnTheEnd", Hold::StaticBody, Hold::DynamicBody},
};

INSTANTIATE_TEST_SUITE_P(Rope, SwingsFromOneEnd, ::testing::ValuesIn(kSwingCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(RopeTest, NeverCollidesWithItselfOrItsAnchors) {
  Object* left = Anchor("Left", {-2, 5}, Hold::StaticBody);
  Object* right = Anchor("Right", {2, 5}, Hold::WorldPoint);
  // The control: it belongs to neither the rope nor its anchors, so it shows that collisions are
  // ignored pair by pair and not switched off for the links altogether.
  Object& ball = *Anchor("Ball", {0, 8}, Hold::DynamicBody);
  Rope& rope = MakeRope(left, right, 5, 1);
  Frames(1);
  ASSERT_EQ(rope.links().size(), 5u);
  auto collider = [](const Object& o) { return o.GetComponent<engine::Collider2D>(); };
  for (int i = 0; i < 5; ++i) {
    const auto& link = *collider(*rope.Link(i));
    // Goes through all pairs, not just neighbours, because a slack rope can fold back on itself.
    // Each pair is asked in both orders.
    for (int j = 0; j < 5; ++j) {
      if (j == i) continue;
      EXPECT_TRUE(physics().IsIgnoringCollision(link, *collider(*rope.Link(j))));
    }
    EXPECT_TRUE(physics().IsIgnoringCollision(link, *collider(*left)));
    EXPECT_TRUE(physics().IsIgnoringCollision(link, *collider(*right)));
    EXPECT_FALSE(physics().IsIgnoringCollision(link, *collider(ball)));
  }
}

TEST_F(RopeTest, BuiltFromSceneData) {
  auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Hooks", "children": [
      {"name": "Left", "position": [-2, 5]},
      {"name": "Right", "position": [2, 5],
       "components": [{"type": "Rigidbody2D", "bodyType": "static"}]}]},
    {"name": "Rope", "layer": 3,
     "components": [{"type": "Rope", "anchorA": "Hooks/Left", "anchorB": "Hooks/Right",
                     "linkCount": 6, "linkLength": 0.8, "linkWidth": 0.1, "linkMass": 0.2,
                     "sprite": "", "layer": 5}]},
    {"name": "Vine", "layer": 3,
     "components": [{"type": "Rope", "anchorA": "Hooks/Right", "linkLength": 0.5}]}
  ]})");
  engine::BuildResult built = engine::SceneLoader(world()).BuildScene(scene, "ropes.json");
  ASSERT_TRUE(built.ok()) << built.error;
  // The whole scene is built before the first root is awakened. That matters for data like this,
  // where the ropes name anchors that sit under another root.
  for (Object* root : built.roots) world().Awaken(*root);
  Frames(1);

  Rope& rope = *world().Find("Rope")->GetComponent<Rope>();
  // Six links of 0.8 m make 4.8 m for a gap of 4 m, so the given length stands and is not
  // stretched; the collider size below relies on that.
  ASSERT_EQ(rope.links().size(), 6u);
  EXPECT_EQ(rope.HingeCount(), 7);
  const Object& link = *rope.Link(2);
  // The component's own layer wins over the 3 of the object it sits on. The vine below gives none
  // and falls back to its object's layer.
  EXPECT_EQ(link.layer, 5);
  EXPECT_EQ(link.GetComponent<engine::BoxCollider2D>()->size, Vec2(0.8f, 0.1f));
  // linkMass is the mass of one link, not of the whole rope.
  EXPECT_FLOAT_EQ(link.GetComponent<engine::Rigidbody2D>()->simulatedMass(), 0.2f);

  // Hung from the right hook only, down to its own position at the origin: 5.39 m.
  Rope& vine = *world().Find("Vine")->GetComponent<Rope>();
  // 5.39 / 0.5 = 10.8, rounded up to 11 links. With the lower end free there are 10 hinges between
  // links and 1 at the hook.
  EXPECT_EQ(vine.links().size(), 11u);
  EXPECT_EQ(vine.Link(0)->layer, 3) << "the rope object's own layer";
  EXPECT_EQ(vine.HingeCount(), 11);
}

struct RefusedCase {
  std::string name;
  Hold holdA, holdB;
  int linkCount;
  float linkLength;
  std::string warning;
};

class RefusesData : public RopeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusesData, WithAWarningAndNoLinks) {
  const RefusedCase& c = GetParam();
  Rope& rope = MakeRope(Anchor("Left", {-2, 5}, c.holdA), Anchor("Right", {2, 5}, c.holdB),
                        c.linkCount, c.linkLength);
  Frames(2);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Rope 'Rope': "));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.warning));
  EXPECT_TRUE(rope.links().empty());
  // A refusal must come before anything is made: no link object may be left under the rope, and no
  // joint in Box2D, which is asked directly below.
  EXPECT_TRUE(rope.object().transform().children().empty());
  // Breaking a rope that was never built is allowed and just reports that nothing broke.
  EXPECT_FALSE(rope.BreakBefore(0));
  EXPECT_EQ(physics().box2d().GetJointCount(), 0);
}

// TooManyLinks comes from 4 m / 0.01 m = 400. SliversOfLinks leaves one end free because between
// two held ends links that are too short are stretched to fill the gap, and 3 links would then be
// well over 1 cm.
const RefusedCase kRefusedCases[] = {
    {"NoAnchors", Hold::Nothing, Hold::Nothing, 5, 0, "neither anchorA nor anchorB"},
    {"NoCountNorLength", Hold::StaticBody, Hold::WorldPoint, 0, 0,
     "needs a linkCount or a linkLength"},
    {"TooManyLinks", Hold::StaticBody, Hold::StaticBody, 0, 0.01f, "would need 400 links"},
    {"SliversOfLinks", Hold::WorldPoint, Hold::Nothing, 3, 0.005f, "shorter than 1 cm"},
};

INSTANTIATE_TEST_SUITE_P(Rope, RefusesData, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return info.param.name; });

// What happens to the rope before it is destroyed, so that the clean-up also meets hinges or links
// that are already gone.
enum class First { Nothing, AnchorDestroyed, LinkDestroyed, HingeBroken };

struct DestroyCase {
  std::string name;
  First first;
  bool componentOnly;  // the Rope component is removed, its object stays
};

class GoesCleanly : public RopeTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(GoesCleanly, TakingItsLinksAndHingesAlong) {
  const DestroyCase& c = GetParam();
  Object* left = Anchor("Left", {-2, 5}, Hold::StaticBody);
  Anchor("Right", {2, 5}, Hold::StaticBody);
  Object& bystander = *Anchor("Bystander", {5, 5}, Hold::DynamicBody);
  Rope& rope = MakeRope(left, world().Find("Right"), 8, 0.6f);
  b2World& box2d = physics().box2d();
  Frames(1);
  // Counted with the rope built, so the later checks need only subtract what was lost, however
  // many bodies the anchors and the bystander have.
  const int bodiesWithRope = box2d.GetBodyCount();
  ASSERT_EQ(box2d.GetJointCount(), 9);
  Frames(10);

  // Destroying an anchor or a link takes one body away. Breaking a hinge takes none, so that case
  // leaves it at 0.
  int bodiesLost = 0;
  if (c.first == First::AnchorDestroyed) {
    world().Destroy(*left);
    bodiesLost = 1;
  } else if (c.first == First::LinkDestroyed) {
    world().Destroy(*rope.Link(3));
    bodiesLost = 1;
  } else if (c.first == First::HingeBroken) {
    rope.Link(3)->SendMessage("Break");
  }
  Frames(10);
  EXPECT_EQ(box2d.GetBodyCount(), bodiesWithRope - bodiesLost);

  // Taken while both still exist. After the destruction the reference rope must not be used,
  // whereas a handle can still be asked whether its target lives.
  engine::Handle<Rope> handle(&rope);
  engine::Handle<Object> ropeObject(&rope.object());
  if (c.componentOnly)
    world().Destroy(rope);
  else
    world().Destroy(rope.object());
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(bool(ropeObject), c.componentOnly);
  // Searched by tag across the world, because when only the component goes its object stays and
  // the links must vanish all the same.
  EXPECT_TRUE(world().FindAllWithTag("rope2D").empty());
  EXPECT_EQ(box2d.GetJointCount(), 0);
  // A link destroyed earlier is already among the 8 subtracted below, so only a lost anchor is
  // counted extra.
  const int anchorsLost = c.first == First::AnchorDestroyed ? 1 : 0;
  EXPECT_EQ(box2d.GetBodyCount(), bodiesWithRope - anchorsLost - 8);
  Frames(30);
  EXPECT_LT(Pos(bystander).y, 4) << "the world steps on without the rope";
}

const DestroyCase kDestroyCases[] = {
    {"Whole", First::Nothing, false},
    {"AfterItsAnchor", First::AnchorDestroyed, false},
    {"AfterOneOfItsLinks", First::LinkDestroyed, false},
    {"AfterABreak", First::HingeBroken, false},
    {"OnlyTheRopeComponent", First::Nothing, true},
};

INSTANTIATE_TEST_SUITE_P(Rope, GoesCleanly, ::testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
