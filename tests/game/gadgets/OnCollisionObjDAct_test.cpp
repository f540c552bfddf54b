/*
 * Drops a tagged circle onto a block in a small physics world and checks what its collision
 * reactor does to the listed objects. Block() builds the block, the reactor and two pieces, and
 * Drop() lets the circle fall and runs the frames, so a test has to set the reactor's fields
 * between the two calls. The message test needs no fall and calls EnableMessage() directly.
 */
#include "game/gadgets/OnCollisionObjDAct.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Handle;
using engine::Object;

class OnCollisionObjDActTest : public kstest::WorldTest {
 protected:
  // A block the ball (or anything else) falls onto, hiding two pieces when hit.
  game::OnCollisionObjDAct& Block() {
    Object& block = world().CreateObject("Block");
    block.AddComponent<engine::BoxCollider2D>()->size = {2, 0.2f};
    auto* reactor = block.AddComponent<game::OnCollisionObjDAct>();
    piece1 = &world().CreateObject("Piece1");
    piece2 = &world().CreateObject("Piece2");
    reactor->objToDeActivat = {piece1, Handle<Object>(), piece2};  // an unset entry is skipped
    return *reactor;
  }
  // Sets the tag before any frame runs, because the reactor tells the ball from other bodies by
  // it. The 40 frames cover both the short fall and the reaction.
  void Drop(const char* tag) {
    Object& faller = world().CreateObject("Faller");
    faller.tag = tag;
    faller.transform().SetPosition({0, 0.5f, 0});
    faller.AddComponent<engine::Rigidbody2D>();
    faller.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    Frames(40);
  }

  Object* piece1 = nullptr;
  Object* piece2 = nullptr;
};

struct HitCase {
  const char* name;
  const char* tag;
  bool shouldDestroy;
  // `hidden` is compared only when `destroyed` is false, since a destroyed piece has no active
  // state left to read.
  bool hidden, destroyed;
};

class Hit : public OnCollisionObjDActTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hit, OnlyTheBallHidesThePiecesAndDestroysThemWhenAsked) {
  const HitCase c = GetParam();
  Block().shouldDestroy = c.shouldDestroy;
  // Taken before the drop: a handle turns empty once its object is destroyed, while piece1 and
  // piece2 are raw pointers that would dangle.
  Handle<Object> first = piece1, second = piece2;
  Drop(c.tag);
  EXPECT_EQ(!first, c.destroyed);
  EXPECT_EQ(!second, c.destroyed);
  if (c.destroyed) return;
  EXPECT_EQ(first->activeSelf(), !c.hidden);
  EXPECT_EQ(second->activeSelf(), !c.hidden);
}

INSTANTIATE_TEST_SUITE_P(OnCollisionObjDAct, Hit,
                         ::testing::Values(HitCase{"BallHides", "SoccerBall", false, true, false},
                                           HitCase{"BallDestroys", "SoccerBall", true, true, true},
                                           HitCase{"OtherIgnored", "Untagged", true, false, false}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                           return info.param.name;
                         });

TEST_F(OnCollisionObjDActTest, EnableMessageShowsTheMessageWhileItExists) {
  game::OnCollisionObjDAct& reactor = Block();
  Object& message = world().CreateObject("Message");
  message.SetActive(false);
  reactor.EnableMessage();  // no message set: nothing to show
  reactor.messageObj = &message;
  reactor.EnableMessage();
  EXPECT_TRUE(message.activeSelf());
  world().Destroy(message);
  // Running a frame completes the destruction, so the next call meets an emptied handle and must
  // do nothing.
  Frames(1);
  reactor.EnableMessage();
  EXPECT_FALSE(reactor.messageObj);
}

TEST_F(OnCollisionObjDActTest, ASwitchThatHidesItselfFirstStillHidesTheRest) {
  game::OnCollisionObjDAct& reactor = Block();
  Object& block = reactor.object();
  // The block stands first in its own list, so it is hidden and destroyed while two entries are
  // still to be handled.
  reactor.objToDeActivat = {&block, piece1, piece2};
  reactor.shouldDestroy = true;
  Handle<Object> self = &block, first = piece1, second = piece2;
  Drop("SoccerBall");
  EXPECT_FALSE(self);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

}  // namespace
