/*
 * Checks that StartAnimator starts an object's default clip by itself, by sampling the figure's x
 * before and after the component is added, while a disabled Animator on the same object stays
 * disabled.
 */
#include "game/gadgets/StartAnimator.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;

class StartAnimatorTest : public gadgettest::GadgetWorldTest {
 protected:
  // A figure whose built-in clip walks it 2 units right in 1 s, set not to play by itself.
  Object& Figure() {
    Object& figure = world().CreateObject("Snowman");
    auto* animation = figure.AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    std::string problem;
    animation->defaultClip = engine::AnimationClip::FromJson(
        "walk", nlohmann::json::parse(R"({"tracks": [{"property": "position",
            "keys": [[0, [0, 0]], [1, [2, 0]]]}]})"),
        world().content(), &problem);
    // EXPECT rather than ASSERT, since a fatal assertion returns no value and cannot be used in a
    // function returning a reference.
    EXPECT_TRUE(animation->defaultClip) << problem;
    auto* states = figure.AddComponent<engine::Animator>();
    states->SetEnabled(false);
    return figure;
  }
};

TEST_F(StartAnimatorTest, PlaysTheDefaultClipWhenTheObjectStartsAndLeavesTheStateMachineOff) {
  Object& figure = Figure();
  Seconds(0.5);
  EXPECT_EQ(figure.transform().position().x, 0);  // nothing plays it yet
  figure.AddComponent<game::StartAnimator>();
  Seconds(0.5);
  // Halfway through the 1 s clip, x is 0.5 * 2 = 1; the tolerance covers one 1/60 s frame of
  // travel, about 0.033.
  EXPECT_NEAR(figure.transform().position().x, 1, 0.05f);
  // Runs well past the clip's end, so a late enabling would show too.
  Seconds(2);
  EXPECT_FALSE(figure.GetComponent<engine::Animator>()->enabled());
}

}  // namespace
