#include "game/gadgets/CollisionIgnorer.h"

#include <gtest/gtest.h>

#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;

class CollisionIgnorerTest : public gadgettest::GadgetWorldTest {};

TEST_F(CollisionIgnorerTest, TheListedCollidersPassThroughAndOthersStillHit) {
  // A shelf that the ball passes through but a crate lands on; a floor below catches the ball.
  Object& shelf = gadgettest::Block(world(), "Shelf", {0, 0}, {6, 0.3f});
  gadgettest::Block(world(), "Floor", {0, -3}, {6, 0.3f});
  Object& ball = gadgettest::Faller(world(), "SoccerBall", {-1, 1});
  Object& crate = gadgettest::Faller(world(), "Untagged", {1, 1});
  shelf.AddComponent<game::CollisionIgnorer>()->otherCollider = {
      ball.GetComponent<engine::Collider2D>(), engine::Handle<engine::Collider2D>()};
  Seconds(2);
  EXPECT_NEAR(ball.transform().position().y, -2.65f, 0.02f);
  EXPECT_NEAR(crate.transform().position().y, 0.35f, 0.02f);
}

}  // namespace
