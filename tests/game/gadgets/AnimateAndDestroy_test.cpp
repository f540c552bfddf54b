#include "game/gadgets/AnimateAndDestroy.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Handle;
using engine::Object;
using gadgettest::Faller;

class AnimateAndDestroyTest : public gadgettest::GadgetWorldTest {
 protected:
  // A vanishing block over a floor, hiding two pieces; an unset entry and one already destroyed
  // sit between them in its list.
  void Build() {
    Object& block = gadgettest::Block(world(), "IceBlock", {0, 0}, {2, 0.4f});
    picture = block.AddComponent<engine::SpriteRenderer>();
    picture->sprite = gadgettest::Picture("vanishing_block");
    auto* vanish = block.AddComponent<game::AnimateAndDestroy>();
    piece1 = &world().CreateObject("Piece1");
    piece2 = &world().CreateObject("Piece2");
    Object& gone = world().CreateObject("Gone");
    for (Object* piece : {piece1, piece2, &gone}) piece->SetActive(false);
    vanish->animatedObj = {piece1, Handle<Object>(), &gone, piece2};
    world().Destroy(gone);
    Frames(1);
    blockHandle = &block;
  }

  Handle<Object> blockHandle;
  Handle<engine::SpriteRenderer> picture;
  Object* piece1 = nullptr;
  Object* piece2 = nullptr;
};

TEST_F(AnimateAndDestroyTest, TheBallHidesThePictureAtOnceShowsThePiecesAndTheBlockGoesLater) {
  Build();
  Object& ball = Faller(world(), "SoccerBall", {0, 0.6f});
  ASSERT_TRUE(FramesUntil([&] { return !picture->enabled(); }));
  EXPECT_TRUE(piece1->activeSelf());
  EXPECT_TRUE(piece2->activeSelf());
  // Invisible, but still there to bounce off for a quarter of a second.
  Seconds(0.2);
  ASSERT_TRUE(blockHandle);
  EXPECT_GT(ball.transform().position().y, 0.2f);
  Seconds(0.1);
  EXPECT_FALSE(blockHandle);
}

TEST_F(AnimateAndDestroyTest, AnythingButTheBallLeavesItAlone) {
  Build();
  Object& rock = Faller(world(), "Untagged", {0, 0.6f});
  Seconds(1);
  EXPECT_LT(rock.GetComponent<engine::Rigidbody2D>()->velocity().Length(), 0.01f);  // resting on it
  ASSERT_TRUE(blockHandle);
  EXPECT_TRUE(picture->enabled());
  EXPECT_FALSE(piece1->activeSelf());
}

}  // namespace
