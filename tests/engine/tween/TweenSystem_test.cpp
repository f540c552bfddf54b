/*
 * Runs tweens on a real World in fixed time steps and checks where the objects stand at chosen
 * moments. A test places a Panel, makes a request on the TweenSystem, steps the world with Frames
 * and reads the transform back; time passes for a tween only through World::Frame. Values along
 * the way are compared with a tolerance, but most end values exactly, since a finished tween must
 * land on its target. The last test goes through the static Tween helpers instead, with and
 * without a system in the world.
 */
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class TweenSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { StaticState::ResetAll(); }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  Object& Panel(Vec3 position = {0, 0, 0}, Vec3 scale = {1, 1, 1}) {
    Object& o = world.CreateObject("Panel");
    o.transform().localPosition = position;
    o.transform().localScale = scale;
    return o;
  }

  World world;
  // Must stay below world, since members are initialised in order and this one is added to it. The
  // world owns the system; this is only a reference.
  TweenSystem& tweens = world.AddSystem(std::make_unique<TweenSystem>());
};

TEST_F(TweenSystemTest, CurvesAtChosenTimes) {
  struct Case {
    EaseType ease;
    float at0, at25, at50, at100;
  };
  const std::vector<Case> cases = {
      {EaseType::Linear, 0, 0.25f, 0.5f, 1},
      {EaseType::EaseOutExpo, 0, 0.823223f, 0.96875f, 1},  // 1 - 2^(-10 t)
  };
  for (const Case& c : cases) {
    Object& panel = Panel();
    tweens.MoveTo(panel, {8, 0, 0}, 1.0, 0, c.ease, true);
    std::vector<float> seen;
    // The first sample is taken before any frame, the others 0.25 s apart, so seen[i] is the
    // progress at i * 0.25 s. Dividing by the 8 units of travel gives the curve's value.
    for (int i = 0; i < 5; ++i) {
      if (i > 0) Frames(1, 0.25);
      seen.push_back(panel.transform().localPosition.x / 8);
    }
    EXPECT_NEAR(seen[0], c.at0, 1e-5);
    EXPECT_NEAR(seen[1], c.at25, 1e-5);
    EXPECT_NEAR(seen[2], c.at50, 1e-5);
    // The formula for EaseOutExpo gives only 1 - 2^(-10) = 0.99902 at the end, so an exact 1 shows
    // that the finish sets the target itself.
    EXPECT_EQ(seen[4], c.at100);
    EXPECT_FALSE(tweens.IsTweening(panel));
  }
}

TEST_F(TweenSystemTest, MenuCurvesStartAtZeroAndLandExactly) {
  struct Case {
    EaseType ease;
    float atHalf;
  };
  // At t = 0.5 EaseInOutQuad gives 2 * 0.25 = 0.5 and EaseOutQuad 1 - 0.25 = 0.75.
  const std::vector<Case> cases = {{EaseType::EaseOutBack, 1.0876975f},  // past the end, then back
                                   {EaseType::EaseInOutQuad, 0.5f},
                                   {EaseType::EaseOutQuad, 0.75f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Ease(c.ease, 0), 0);
    EXPECT_NEAR(Ease(c.ease, 0.5f), c.atHalf, 1e-5);
    EXPECT_NEAR(Ease(c.ease, 1), 1, 1e-6);
  }
}

TEST_F(TweenSystemTest, FromRequestShowsItsStartAtOnceAndEndsAtTheOriginalValue) {
  Object& page = Panel({0, 0, 0}, {2, 3, 1});
  tweens.ScaleFrom(page, {0, 0, 1}, 0.5, 0.2);
  // No frame has run yet: the start value is written by the request, so the page never shows at
  // full size before it grows.
  EXPECT_EQ(page.transform().localScale, (Vec3{0, 0, 1}));
  Frames(2);  // the delay
  ExpectNear(page.transform().localScale, {0, 0, 1});
  Frames(2);  // 0.2 s of 0.5 s
  ExpectNear(page.transform().localScale, {0.8f, 1.2f, 1});
  Frames(3);
  EXPECT_EQ(page.transform().localScale, (Vec3{2, 3, 1}));
  EXPECT_FALSE(tweens.IsTweening(page));
}

TEST_F(TweenSystemTest, ToRequestStartsFromWhereTheObjectIsWhenItsDelayEnds) {
  Object& slide = Panel({0, 0, 0});
  tweens.MoveTo(slide, {10, 0, 0}, 1.0, 0.3, EaseType::Linear, true);
  Frames(2);
  EXPECT_EQ(slide.transform().localPosition, (Vec3{0, 0, 0}));
  EXPECT_TRUE(tweens.IsTweening(slide));
  slide.transform().localPosition = {4, 0, 0};  // moved by something else during the delay
  // One frame ends the 0.3 s delay and five cover half of the 1 s move: from 4 to 10 that is 7. A
  // start remembered from the request would give 5.
  Frames(1 + 5);
  ExpectNear(slide.transform().localPosition, {7, 0, 0});
  Frames(5);
  EXPECT_EQ(slide.transform().localPosition, (Vec3{10, 0, 0}));
}

TEST_F(TweenSystemTest, LocalAndWorldCoordinates) {
  struct Case {
    bool local;
    Vec3 localEnd, worldEnd;
  };
  // The parent stands at x = 10, so a local target of 5 is 15 in the world, and a world target of
  // 5 is -5 locally.
  const std::vector<Case> cases = {{true, {5, 0, 0}, {15, 0, 0}}, {false, {-5, 0, 0}, {5, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    Object& rig = Panel({10, 0, 0});
    Object& child = world.CreateObject("Child", &rig);
    child.transform().localPosition = {1, 0, 0};
    tweens.MoveTo(child, {5, 0, 0}, 0.5, 0, EaseType::Linear, c.local);
    Frames(5);
    ExpectNear(child.transform().localPosition, c.localEnd);
    ExpectNear(child.transform().position(), c.worldEnd);
  }
}

TEST_F(TweenSystemTest, TimeScaleZeroFreezesTweens) {
  Object& popup = Panel({0, 0, 0});
  tweens.MoveFrom(popup, {0, -1500, 0}, 1.0, 0, EaseType::Linear, true);
  Frames(5);
  ExpectNear(popup.transform().localPosition, {0, -750, 0});
  world.time().SetTimeScale(0);
  // Three seconds of frames, far more than the half second left, so a tween that ignored the time
  // scale would have finished.
  Frames(30);
  ExpectNear(popup.transform().localPosition, {0, -750, 0});
  world.time().SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(popup.transform().localPosition, (Vec3{0, 0, 0}));
}

TEST_F(TweenSystemTest, RequestsOnADestroyedObjectAreDropped) {
  Object& doomed = Panel();
  Handle<Object> handle = &doomed;
  tweens.ScaleFrom(doomed, {0, 0, 0}, 1.0);
  tweens.MoveTo(Panel(), {1, 0, 0}, 1.0);
  world.Destroy(doomed);
  Frames(2);
  EXPECT_FALSE(handle);
  // Only the second panel's tween is left; the one on the destroyed object went without being
  // cancelled.
  EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(TweenSystemTest, ANewRequestReplacesTheRunningOneAndKeepsTheSceneValue) {
  Object& page = Panel({0, 0, 0}, {1, 1, 1});
  tweens.ScaleFrom(page, {0, 0, 1}, 0.5);
  Frames(2);  // half grown when the page is opened again
  // The scale is 0.4 at this point. The new request must take over the end value of the one it
  // replaces; ending at the current scale would leave the page at 0.4 for good.
  TweenId again = tweens.ScaleFrom(page, {0, 0, 1}, 0.5);
  EXPECT_EQ(tweens.Count(), 1u);
  Frames(5);
  EXPECT_EQ(page.transform().localScale, (Vec3{1, 1, 1}));
  EXPECT_FALSE(tweens.IsRunning(again));
}

TEST_F(TweenSystemTest, CancelLeavesTheObjectWhereItIs) {
  Object& slide = Panel();
  TweenId id = tweens.MoveTo(slide, {10, 0, 0}, 1.0);
  Frames(3);
  tweens.Cancel(id);
  Frames(5);
  // Three of ten frames done: 3 of 10 units, neither put back to the start nor sent on to the end.
  ExpectNear(slide.transform().position(), {3, 0, 0});
  EXPECT_FALSE(tweens.IsTweening(slide));
}

TEST(Tween, HelpersUseTheWorldsSystemOrJumpToTheEnd) {
  for (bool withSystem : {true, false}) {
    SCOPED_TRACE(withSystem);
    World world;
    if (withSystem) world.AddSystem(std::make_unique<TweenSystem>());
    Object& page = world.CreateObject("Page");
    Tween::ScaleFrom(page, {0, 0, 1}, 0.5);
    Tween::MoveTo(page, {2, 0, 0}, 0.5);
    EXPECT_EQ(Tween::IsTweening(page), withSystem);
    // Without a system a From request has nothing to play, so the scale stays at its end value of
    // 1 and the start is never shown.
    EXPECT_EQ(page.transform().localScale, (withSystem ? Vec3{0, 0, 1} : Vec3{1, 1, 1}));
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    EXPECT_EQ(page.transform().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(page.transform().position(), (Vec3{2, 0, 0}));
  }
}

}  // namespace
}  // namespace engine
