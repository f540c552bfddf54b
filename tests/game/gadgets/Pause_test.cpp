// The pause page sets the time scale to 0: every reactor and animator sequence must stand still
// and carry on from where it stood once play resumes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/AirEffect.h"
#include "game/gadgets/AnimateAndDestroy.h"
#include "game/gadgets/AreaBlocker.h"
#include "game/gadgets/BazzarHandler.h"
#include "game/gadgets/RopeAnimCont.h"
#include "game/gadgets/SingleAnimator.h"
#include "game/gadgets/StartAnimator.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Handle;
using engine::Object;
using launchertest::LauncherTest;

// Only the name is filled in, as the rope case compares pictures by name.
engine::SpritePtr Picture(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

engine::MaterialPtr Mat(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  return m;
}

// Declared ahead because the two types need each other: the callbacks in PauseCase take a
// PauseTest&, and PauseTest derives from a template over PauseCase.
class PauseTest;

// `begin` has to return with the sequence under way but unfinished, and `seen` has to give text
// that differs after three more seconds of play. A sequence already at its end would pass the
// paused check and fail the resumed one.
struct PauseCase {
  const char* name;
  // Builds the gadget and sets its sequence going.
  std::function<void(PauseTest&)> begin;
  // What the player sees of it, as text.
  std::function<std::string(PauseTest&)> seen;
};

// The case callbacks are lambdas outside the class, so the fixture members they use are made
// public here, by using-declarations or by small accessors.
class PauseTest : public LauncherTest, public ::testing::WithParamInterface<PauseCase> {
 public:
  using LauncherTest::ActiveBall;
  using LauncherTest::Frames;
  using LauncherTest::Seconds;
  using LauncherTest::Throw;
  // The two buzzer cases take this log line as the sign that the ball has pressed the button.
  static int Presses() { return LogCount("Its Executed"); }
  engine::World& World() { return world(); }
  game::GameManager& Level() { return *level; }
  Object& Figure1() { return *figure1; }
  Object& LaunchPoint() { return *launchPoint; }

  // Drops a ball onto the object at `at` and runs until it touched.
  void DropBallOn(engine::Vec2 at, const std::function<bool()>& touched) {
    // With its centre 0.6 above `at` and a radius of 0.2, the ball's lower edge starts 0.4 above
    // that point, clear of the thin boxes it is dropped on.
    Object& ball = world().CreateObject("Ball");
    ball.tag = "SoccerBall";
    ball.transform().SetPosition({at.x, at.y + 0.6f, 0});
    ball.AddComponent<engine::Rigidbody2D>();
    ball.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    // Stops on the first frame that reports the touch, so the snapshot falls early in the
    // sequence. The limit of 120 frames turns a ball that misses into a failure instead of an
    // endless loop.
    for (int i = 0; i < 120 && !touched(); ++i) Frames(1);
    ASSERT_TRUE(touched());
  }
  static std::string Alive(const Handle<Object>& o) { return o ? "there" : "gone"; }

  // The object a case watches, for those that need one. It is a handle because the vanishing block
  // is destroyed during the test, and Alive() reads exactly that.
  Handle<Object> subject;
};

// Takes one snapshot as text, then compares it after three seconds at scale 0 and after three more
// at scale 1. Frames go on running during the pause, so a sequence that counts frames without
// looking at the time scale would move on and fail the first check.
TEST_P(PauseTest, NothingMovesOnWhilePausedAndEverythingCarriesOnAfter) {
  const PauseCase c = GetParam();
  Frames(2);
  c.begin(*this);
  const std::string before = c.seen(*this);
  world().time().SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(c.seen(*this), before) << "paused";
  world().time().SetTimeScale(1);
  Seconds(3);
  EXPECT_NE(c.seen(*this), before) << "resumed";
}

// Leaves out depth, and the stream's default of six significant digits hides smaller differences,
// so a gadget has to move visibly to count as moved.
std::string Position(const Object& o) {
  std::ostringstream text;
  text << o.transform().position().x << "," << o.transform().position().y;
  return text.str();
}

INSTANTIATE_TEST_SUITE_P(
    Gadgets, PauseTest,
    ::testing::Values(
        PauseCase{"AirBubbleDrift",
                  [](PauseTest& t) {
                    Object& bubble = t.World().CreateObject("AirBubble");
                    bubble.AddComponent<game::AirEffect>();
                    t.subject = &bubble;
                    // Gives the new component a frame to start before the snapshot is taken.
                    t.Frames(1);
                  },
                  [](PauseTest& t) { return Position(*t.subject); }},
        PauseCase{"VanishingBlockLinger",
                  [](PauseTest& t) {
                    Object& block = t.World().CreateObject("VanishingBlock");
                    block.transform().SetPosition({8, 0, 0});
                    block.AddComponent<engine::BoxCollider2D>()->size = {2, 0.4f};
                    auto* picture = block.AddComponent<engine::SpriteRenderer>();
                    block.AddComponent<game::AnimateAndDestroy>();
                    t.subject = &block;
                    // The picture goes off at the touch while the block itself lingers. Waiting
                    // for that puts the pause inside the linger, where the snapshot reads "there"
                    // and has to become "gone" after play resumes.
                    t.DropBallOn({8, 0}, [picture] { return !picture->enabled(); });
                  },
                  [](PauseTest& t) { return PauseTest::Alive(t.subject); }},
        PauseCase{"BlockingAreaReArm",
                  [](PauseTest& t) {
                    // The throw comes first because the area is then laid over the active ball.
                    // Its 3 x 3 trigger box is centred on the ball, so they overlap from the start
                    // and no flight has to be timed.
                    t.Throw({0, -0.2f}, {-3, 0});
                    Object& area = t.World().CreateObject("BlockingArea");
                    area.transform().SetPosition(t.ActiveBall()->transform().position());
                    auto* box = area.AddComponent<engine::BoxCollider2D>();
                    box->size = {3, 3};
                    box->isTrigger = true;
                    area.AddComponent<game::AreaBlocker>();
                    // One frame lets the overlap take effect, so the snapshot holds the ball count
                    // as the area left it, and the later change is the re-arming.
                    t.Frames(1);
                  },
                  [](PauseTest& t) { return std::to_string(t.Level().noOfBallToThrough); }},
        PauseCase{"RopeFrames",
                  [](PauseTest& t) {
                    Object& rope = t.World().CreateObject("Rope");
                    auto* picture = rope.AddComponent<engine::SpriteRenderer>();
                    auto* anim = rope.AddComponent<game::RopeAnimCont>();
                    for (const char* frame : {"rope_0", "rope_1", "rope_2", "rope_3"})
                      anim->theSprite.push_back(Picture(frame));
                    anim->thisRenderer = picture;
                    // Shows "rope_1" at once, so no frame is needed before the snapshot. Entry 0
                    // is skipped, which leaves "rope_2" and "rope_3" to come after the pause.
                    anim->StartAnimation();
                    t.subject = &rope;
                  },
                  [](PauseTest& t) {
                    return t.subject->GetComponent<engine::SpriteRenderer>()->sprite->name;
                  }},
        PauseCase{"BuzzerPress",
                  [](PauseTest& t) {
                    Object& button = t.World().CreateObject("Buzzer");
                    button.transform().SetPosition({8, 0, 0});
                    button.AddComponent<engine::BoxCollider2D>()->size = {1, 0.5f};
                    auto* buzzer = button.AddComponent<game::BazzarHandler>();
                    Object& green = t.World().CreateObject("Green");
                    // Starts hidden so that the delayed effect can be read: the text is "0" when
                    // the press is logged and has to be "1" after play resumes.
                    green.SetActive(false);
                    buzzer->greenBtn = &green;
                    t.subject = &green;
                    t.DropBallOn({8, 0}, [] { return PauseTest::Presses() > 0; });
                  },
                  [](PauseTest& t) { return std::to_string(t.subject->activeSelf()); }},
        PauseCase{"BuzzerFigureSwap",
                  [](PauseTest& t) {
                    Object& button = t.World().CreateObject("Buzzer");
                    button.transform().SetPosition({8, 0, 0});
                    button.AddComponent<engine::BoxCollider2D>()->size = {1, 0.5f};
                    auto* buzzer = button.AddComponent<game::BazzarHandler>();
                    buzzer->playerToSwitch = &t.LaunchPoint();
                    t.DropBallOn({8, 0}, [] { return PauseTest::Presses() > 0; });
                    t.Seconds(0.3);  // the look has switched; the swap waits
                  },
                  [](PauseTest& t) { return std::to_string(t.Figure1().activeSelf()); }},
        PauseCase{"KickFrames",
                  [](PauseTest& t) {
                    Object& figure = t.World().CreateObject("Kicker");
                    auto* body = figure.AddComponent<engine::MeshRenderer>();
                    body->material = Mat("standing");
                    auto* kick = figure.AddComponent<game::SingleAnimator>();
                    // Keeps the animator from playing by itself when it starts, so the call below
                    // is what sets the kick going.
                    kick->shouldCallByOther = true;
                    kick->theMat = {Mat("standing"), Mat("kick_1"), Mat("kick_2"), Mat("kick_3")};
                    kick->thisRenderer = body;
                    kick->StartAnimation();
                    // The snapshot must fall before "kick_3": the last picture stays once reached,
                    // and nothing would be left to change after the pause.
                    t.Frames(2);
                    t.subject = &figure;
                  },
                  [](PauseTest& t) {
                    return t.subject->GetComponent<engine::MeshRenderer>()->material->name;
                  }},
        PauseCase{"StartAnimatorClip",
                  [](PauseTest& t) {
                    Object& figure = t.World().CreateObject("Snowman");
                    auto* animation = figure.AddComponent<engine::Animation>();
                    // With automatic play off, it is StartAnimator that has to set the clip going.
                    animation->playAutomatically = false;
                    animation->defaultClip = engine::AnimationClip::FromJson(
                        "walk", nlohmann::json::parse(R"({"tracks": [{"property": "position",
                            "keys": [[0, [0, 0]], [2, [4, 0]]]}]})"),
                        t.World().content());
                    figure.AddComponent<game::StartAnimator>();
                    // The clip moves x from 0 to 4 over two seconds, so after ten frames most of
                    // the way is still ahead when the pause begins.
                    t.Frames(10);
                    t.subject = &figure;
                  },
                  [](PauseTest& t) { return Position(*t.subject); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
