// Springs: toward their rest length, hung on the world or on a body, from an object that code
// drags about, and released again.
#include "engine/physics/SpringJoint2D.h"

#include <ostream>
#include <string>

#include "tests/engine/physics/PhysicsTest.h"

using engine::Object;
using engine::SpringJoint2D;
using engine::Vec2;

namespace {

// Switches gravity off after the base set-up, so that in the rest-length cases the spring is what
// moves the ball. A test that needs weight sets gravity again for itself.
class SpringJoint2DTest : public kstest::PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    physics().SetGravity({0, 0});
  }
};

struct RestCase {
  std::string name;
  bool toBody;  // else to a world point
  bool autoDistance;
  float distance;
  Vec2 ballStart;
  // Checked against both the real distance to the anchor and the length the spring reports.
  float expectedLength;  // once settled
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class SpringRest : public SpringJoint2DTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(SpringRest, SettlesAtItsRestDistance) {
  const RestCase& c = GetParam();
  Object& ball = Ball(c.ballStart);
  auto* spring = ball.AddComponent<SpringJoint2D>();
  spring->autoConfigureDistance = c.autoDistance;
  spring->distance = c.distance;
  spring->frequency = 2;
  // A ratio of 1 is critical damping: the ball comes to rest without swinging back and forth,
  // which the velocity check below relies on.
  spring->dampingRatio = 1;
  Vec2 anchorAt{0, 0};
  if (c.toBody) {
    Object& post = world().CreateObject("Post");
    post.transform().localPosition = {1, 1, 0};
    // Static, so the spring moves the ball and not the post; otherwise anchorAt would no longer be
    // where the post is.
    post.AddComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType::Static;
    spring->connectedBody = &Body(post);
    anchorAt = {1, 1};
  } else {
    spring->connectedAnchor = anchorAt;
  }
  Frames(600);
  ASSERT_TRUE(spring->isConnected());
  EXPECT_NEAR(Distance(Pos(ball), anchorAt), c.expectedLength, 0.01);
  EXPECT_NEAR(spring->currentLength(), c.expectedLength, 0.01);
  // Near zero speed tells a settled ball from one that is just passing through the right length.
  EXPECT_NEAR(Body(ball).velocity().Length(), 0, 0.01);
}

// The first two start 5 and 0.5 from the anchor and end at 2, so the spring both pulls and pushes.
// The third starts 5 above the post at (1, 1) and is drawn in to 1. The last starts at (3, 4), a
// length of 5, and must stay there: the distance of 0 in its row gives way to the measured one.
const RestCase kRestCases[] = {
    {"StretchedToTheWorld", false, false, 2, {5, 0}, 2},
    {"SqueezedToTheWorld", false, false, 2, {0.5f, 0}, 2},
    {"StretchedToABody", true, false, 1, {1, 6}, 1},
    {"AutoDistanceKeepsTheStartLength", false, true, 0, {3, 4}, 5},
};

INSTANTIATE_TEST_SUITE_P(SpringJoint2D, SpringRest, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpringJoint2DTest, ADraggerMovedByCodePullsTheBodyAlongAndLetsGo) {
  // The way a finger drags a piece: a spring on a plain object that code moves each frame.
  physics().SetGravity({0, -9.81f});
  Ground(0);
  Object& piece = Ball({0, 0.25f}, 0.25f, "Piece");
  // A spring damps only along its own line; drag calms the swing around the dragger.
  Body(piece).linearDrag = 5;
  Object& dragger = world().CreateObject("Dragger");
  dragger.transform().localPosition = {0, 0.25f, 0};
  auto* spring = dragger.AddComponent<SpringJoint2D>();
  spring->frequency = 5;
  spring->dampingRatio = 1;
  Frames(1);
  EXPECT_FALSE(spring->isConnected()) << "nothing to pull yet";

  // Connects within the call, with no frame in between. Piece and dragger are both at (0, 0.25)
  // here, so the measured distance is 0 and the piece will be drawn right onto the dragger.
  spring->SetConnectedBody(&Body(piece));
  ASSERT_TRUE(spring->isConnected());
  EXPECT_NEAR(spring->distance, 0, 0.01) << "measured when it connected";
  for (int i = 0; i < 120; ++i) {
    // The height jumps to 2 on the first frame, while x creeps from 0 to 119 * 0.025 = 2.975. The
    // frames after the loop let the piece catch up before it is measured.
    dragger.transform().localPosition = {i * 0.025f, 2, 0};
    Frames(1);
  }
  Frames(120);
  EXPECT_NEAR(Pos(piece).x, 119 * 0.025f, 0.05);
  EXPECT_NEAR(Pos(piece).y, 2, 0.05) << "it hangs under the dragger, sagging a little";

  spring->SetEnabled(false);
  EXPECT_FALSE(spring->isConnected());
  Frames(120);
  // 0.25 is the height the piece started at, resting on the ground.
  EXPECT_NEAR(Pos(piece).y, 0.25f, 0.02) << "let go, it falls back to the ground";
}

TEST_F(SpringJoint2DTest, ASpringWhoseBodyIsDestroyedHoldsOnToTheWorldInstead) {
  Object& ball = Ball({3, 0});
  Object& post = Ball({0, 0}, 0.25f, "Post");
  auto* spring = ball.AddComponent<SpringJoint2D>();
  spring->connectedBody = &Body(post);
  Frames(10);
  ASSERT_TRUE(spring->isConnected());
  world().Destroy(post);
  Frames(1);
  // The reference reads as empty once its body is gone, so the spring is not left pointing at a
  // destroyed object.
  EXPECT_FALSE(spring->connectedBody);
  Frames(10);
  EXPECT_TRUE(spring->isConnected()) << "on the world point connectedAnchor (0, 0)";
  spring->SetEnabled(false);
  EXPECT_FALSE(spring->isConnected());
}

}  // namespace
