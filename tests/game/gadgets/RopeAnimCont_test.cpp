/*
 * Checks a rope picture that runs through a list of sprites once it is set off by a direct call,
 * by a doll less than one unit away, or by the touch of an object named "snowdoll". Rope() builds
 * the scene and stores the doll and the renderer, and Film() records the sprite name frame by
 * frame. Tests that loop over cases replace the world each time, so Rope() has to be called again
 * before the stored pointers are used.
 */
#include "game/gadgets/RopeAnimCont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;
using engine::Vec3;

class RopeAnimContTest : public gadgettest::GadgetWorldTest {
 protected:
  // A rope picture at the origin resting on "rope_0"; the doll stands at `dollAt`.
  game::RopeAnimCont& Rope(int frames, Vec3 dollAt = {0, 10, 0}) {
    doll = &world().CreateObject("snowdoll");
    doll->transform().SetPosition(dollAt);
    Object& rope = world().CreateObject("Rope");
    picture = rope.AddComponent<engine::SpriteRenderer>();
    // This name is not in theSprite, so an untouched picture can be told from every played frame,
    // entry 0 included.
    picture->sprite = gadgettest::Picture("resting");
    auto* anim = rope.AddComponent<game::RopeAnimCont>();
    for (int i = 0; i < frames; ++i)
      anim->theSprite.push_back(gadgettest::Picture("rope_" + std::to_string(i)));
    anim->thisRenderer = picture;
    anim->dollObj = doll;
    return *anim;
  }
  // The picture on each of the next `count` frames.
  std::vector<std::string> Film(int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      Frames(1);
      shown.push_back(picture->sprite->name);
    }
    return shown;
  }

  Object* doll = nullptr;
  engine::SpriteRenderer* picture = nullptr;
};

TEST_F(RopeAnimContTest, LogsTheDollsDistanceInThreeDimensionsEveryFrame) {
  struct Case {
    Vec3 dollAt;
    const char* line;
  };
  // The second case shows that depth counts: sqrt(2 x 2 + 1.5 x 1.5) = 2.5. The third sits exactly
  // on the limit.
  for (const Case& c : {Case{{3, 4, 0}, "5"}, Case{{0, 2, 1.5f}, "2.5"}, Case{{1, 0, 0}, "1"}}) {
    world_ = std::make_unique<engine::World>(Config());
    // The captured log may already hold such a line, so the test compares the growth over four
    // frames.
    const int before = LogCount(c.line);
    Rope(3, c.dollAt);
    Frames(4);
    EXPECT_EQ(LogCount(c.line) - before, 4) << c.line;
    // Exactly one unit away is not close enough.
    EXPECT_EQ(picture->sprite->name, "resting") << c.line;
  }
}

TEST_F(RopeAnimContTest, PlaysEveryFrameButTheFirstOnePerDrawnFrameAndHoldsTheLast) {
  game::RopeAnimCont& rope = Rope(4);
  rope.StartAnimation();
  EXPECT_EQ(picture->sprite->name, "rope_1");  // the first frame shows at once
  EXPECT_EQ(Film(4), (std::vector<std::string>{"rope_2", "rope_3", "rope_3", "rope_3"}));
}

TEST_F(RopeAnimContTest, AListOfOneFrameOrNonePlaysNothing) {
  for (int frames : {0, 1}) {
    world_ = std::make_unique<engine::World>(Config());
    // The doll stands half a unit away, so both the direct call and its nearness ask for a play
    // that must not happen.
    Rope(frames, {0, 0.5f, 0}).StartAnimation();
    EXPECT_EQ(Film(3), (std::vector<std::string>{"resting", "resting", "resting"})) << frames;
  }
}

TEST_F(RopeAnimContTest, TheDollCloserThanOneUnitStartsIt) {
  Rope(3, {0, 0.99f, 0});
  // Enough frames to reach the end of the list, whose last entry "rope_2" then stays.
  Frames(3);
  EXPECT_EQ(picture->sprite->name, "rope_2");
}

TEST_F(RopeAnimContTest, LogsWhatTouchesItAndOnlyTheSnowDollStartsIt) {
  struct Case {
    const char* name;
    const char* line;
    const char* picture;
  };
  // The name is matched with its case, so "SnowDoll" is logged like any other body but starts
  // nothing.
  for (const Case& c :
       {Case{"snowdoll", "Colinsnowdoll", "rope_2"}, Case{"SnowDoll", "ColinSnowDoll", "resting"},
        Case{"BallSoccer(Clone)", "ColinBallSoccer(Clone)", "resting"}}) {
    world_ = std::make_unique<engine::World>(Config());
    game::RopeAnimCont& rope = Rope(3);
    rope.dollObj.Reset();  // only the touch counts here
    rope.object().AddComponent<engine::BoxCollider2D>()->size = {1, 0.2f};
    gadgettest::Faller(world(), "Untagged", {0, 0.5f}, {}, 1, c.name);
    Seconds(1);
    // One line for a whole second shows that the touch is logged when it begins, not on each frame
    // of contact.
    EXPECT_EQ(LogCount(c.line), 1) << c.name;
    EXPECT_EQ(picture->sprite->name, c.picture) << c.name;
  }
}

}  // namespace
