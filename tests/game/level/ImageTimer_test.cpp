// The throw-timer ring: it empties while a ball flies, hides once no ball is left, and is never
// refilled, so the next throw goes on from the fill the last one reached.
#include "game/level/ImageTimer.h"

#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "game/level/SoccerBallMan.h"
#include "tests/game/level/BookkeepingLevel.h"

namespace {

class ImageTimerTest : public kstest::BookkeepingLevel {
 protected:
  void SetUp() override {
    BookkeepingLevel::SetUp();
    game::GameManager& level = MakeLevel(3);
    timer_ = &world().CreateObject("TimerImage");
    ring_ = world().CreateObject("Ring", timer_).AddComponent<engine::UiImage>();
    timer_->SetActive(false);
    timer_->AddComponent<game::ImageTimer>()->FillTimer = &ring_->object();
    level.TimerImage = timer_;
    Frames(1);
  }

  // What the launcher does at a throw: a ball in play and the ring shown.
  engine::Object& Throw() {
    engine::Object& ball = world().CreateObject("BallSoccer(Clone)");
    ball.tag = "SoccerBall";
    ball.AddComponent<game::SoccerBallMan>();
    timer_->SetActive(true);
    return ball;
  }

  engine::Object* timer_ = nullptr;
  engine::UiImage* ring_ = nullptr;
};

TEST_F(ImageTimerTest, RingEmptiesInTwentyStepsWhileTheBallFlies) {
  Throw();
  Seconds(0.5);  // three steps of 0.135 s
  EXPECT_NEAR(ring_->fillAmount, 0.85f, 1e-4);
  Seconds(3);
  EXPECT_NEAR(ring_->fillAmount, 0.0f, 1e-4);
  EXPECT_TRUE(timer_->activeSelf());
}

TEST_F(ImageTimerTest, EachStepComesAfter0135Seconds) {
  // At 120 frames a second the frames fall between 0.135 s and the next step size one could
  // mistake it for: the first step lands on frame 17 (0.1417 s), not on frame 16 (0.1333 s), and
  // not as late as frame 18 (0.15 s).
  Throw();
  Frames(16, 1.0 / 120);
  EXPECT_EQ(ring_->fillAmount, 1.0f) << "0.133 s: no step yet";
  Frames(1, 1.0 / 120);
  EXPECT_NEAR(ring_->fillAmount, 0.95f, 1e-4) << "0.142 s: the first step";
}

TEST_F(ImageTimerTest, NextThrowContinuesFromWhereTheLastStopped) {
  engine::Object& first = Throw();
  Seconds(0.5);
  world().Destroy(first);  // the ball was taken away early
  Frames(2);
  EXPECT_FALSE(timer_->activeSelf()) << "no ball, no timer";
  Seconds(1);
  EXPECT_NEAR(ring_->fillAmount, 0.85f, 1e-4);

  Throw();
  Seconds(0.5);
  EXPECT_NEAR(ring_->fillAmount, 0.70f, 1e-4);
}

TEST_F(ImageTimerTest, PauseStopsTheCountdown) {
  Throw();
  Seconds(0.5);
  const float before = ring_->fillAmount;
  world().time().SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(ring_->fillAmount, before);
}

}  // namespace
