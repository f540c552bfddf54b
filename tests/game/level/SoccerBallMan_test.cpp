/*
 * Checks what a ball does when it bounces: points and a pop-up chosen by its speed, a sound on
 * contact, and the breaking of rope links. The scoring tests set the body's velocity and call
 * LoadScore directly, so the speed is exact, while the sound and rope tests let the ball fall so
 * that the physics contact triggers the reaction. Points are read back from the stored preferences
 * and pop-ups are found by their "(Clone)" names. Pop-ups outlive the call that made them, so
 * tests with several cases wait for them to go before the next one.
 */
#include "game/level/SoccerBallMan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/gadgets/OnMessageDeActivator.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Object;
using launchertest::MessageLog;

// Builds on the launcher rig, whose launcher each ball is tied to.
class SoccerBallManTest : public launchertest::LauncherTest {
 protected:
  // A ball in play, as the launcher hands it over, hanging where it is put.
  Object& BallAt(engine::Vec3 at) {
    Object* ball = world().Instantiate("BallSoccer", at);
    // Set before the ball's first frame, so it already knows its launcher when it starts to run.
    ball->GetComponent<game::SoccerBallMan>()->currentBallPoint = launcher;
    return *ball;
  }
  int Score() { return engine::Prefs::Instance()->GetInt(game::keys::kScore); }
};

// Each threshold is tested just below and exactly on it: 4.99 still earns 100, while 5.0 earns
// 125. The lower bound of a band therefore belongs to that band.
TEST_F(SoccerBallManTest, BounceEarnsPointsAndAPopUpBySpeed) {
  struct Case {
    float speed;
    int points;
    const char* popUp;  // nullptr: none
  };
  const std::vector<Case> cases = {
      {2.9f, 0, nullptr},       {3.0f, 100, "OneUp"},   {4.99f, 100, "OneUp"},
      {5.0f, 125, "TwoUp"},     {8.99f, 125, "TwoUp"},  {9.0f, 150, "ThreeUp"},
      {12.99f, 150, "ThreeUp"}, {13.0f, 300, "FourUp"}, {40.0f, 300, "FourUp"},
  };
  Frames(2);
  Object& ball = BallAt({0, 4, 0});
  Frames(1);
  auto* man = ball.GetComponent<game::SoccerBallMan>();
  auto* body = ball.GetComponent<engine::Rigidbody2D>();
  for (const Case& c : cases) {
    // The score adds up across the cases, so only the difference counts.
    const int before = Score();
    // The factors 0.6 and 0.8 give a vector whose length is the wanted speed: 5 becomes (3, -4).
    // Judged by its vertical part alone, that bounce would count as 4 and earn 100 instead of 125.
    // No frame runs before LoadScore, so gravity cannot move the speed over a threshold.
    body->SetVelocity({0.6f * c.speed, -0.8f * c.speed});
    man->LoadScore();
    EXPECT_EQ(Score() - before, c.points) << "speed " << c.speed;
    // All four names are counted, so a second pop-up beside the right one fails as well.
    for (const char* popUp : {"OneUp", "TwoUp", "ThreeUp", "FourUp"}) {
      const bool expected = c.popUp && std::string(c.popUp) == popUp;
      EXPECT_EQ(Named(std::string(popUp) + "(Clone)").size(), expected ? 1u : 0u)
          << "speed " << c.speed << " pop-up " << popUp;
    }
    Seconds(1.6);  // every pop-up goes after 1.5 s
  }
}

TEST_F(SoccerBallManTest, PopUpShowsAtTheBall) {
  Frames(2);
  Object& ball = BallAt({1, 3, 0});
  Frames(1);
  // Speed 10 lies in the band from 9 up to 13, which shows "ThreeUp".
  ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 10});
  ball.GetComponent<game::SoccerBallMan>()->LoadScore();
  std::vector<Object*> popUps = Named("ThreeUp(Clone)");
  ASSERT_EQ(popUps.size(), 1u);
  // Exact equality works because no frame passes after LoadScore, so the ball has not moved on.
  EXPECT_EQ(popUps[0]->transform().position(), ball.transform().position());
}

TEST_F(SoccerBallManTest, BounceSoundsOnContactButNeverOverItself) {
  content_.SilentClip("bounce", 1.0);
  // With playOnAwake off, creating the source plays nothing and the count holds bounces alone.
  content_.Template("BallHitSound", R"({"name": "BallHitSound", "components": [
              {"type": "AudioSource", "clip": "bounce", "playOnAwake": false}]})");
  engine::AudioSystem& audio = AddSilentAudio();
  world().Instantiate("BallHitSound")->name = "BallHitSound";  // as the level rig names it
  Object& floor = world().CreateObject("Floor");
  floor.transform().SetPosition({0, -1, 0});
  floor.AddComponent<engine::BoxCollider2D>()->size = {10, 0.2f};
  Frames(2);
  Object& ball = BallAt({0, -0.3f, 0});
  // Resetting the velocity as well as the position makes each fall take the same time.
  auto drop = [&] {
    ball.transform().SetPosition({0, -0.3f, 0});
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    Seconds(0.4);  // falls 0.4 units onto the floor
  };
  auto bounces = [&] {
    return std::count(audio.playedClips().begin(), audio.playedClips().end(), "bounce");
  };
  Seconds(0.4);
  EXPECT_EQ(bounces(), 1) << "the first touch of the floor";
  drop();  // 0.8 s into a clip of 1 s: still sounding
  EXPECT_EQ(bounces(), 1);
  // Now 1.3 s have passed since the ball was first let go, so the 1 s clip ends before the next
  // landing.
  Seconds(0.5);
  drop();  // the clip has ended
  EXPECT_EQ(bounces(), 2);
}

// A pop-up 2 x 1 units at scale 1 (a 2 x 1 pixel picture at one pixel a unit).
const std::string kPopUpPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c"
    "\x63\xf8\x0f\x05\x00\x23\xe5\x07\xf9\x8a\x34\x78\xb3\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    68);

// The pop-up is 2 x 1 units, and its centre stops 1.1 units from the side edges and 0.55 from the
// top and bottom limits. That gives 8 - 1.1 = 6.9 on the right, 5 - 1.5 - 0.55 = 2.95 under the
// counters and -5 + 0.55 = -4.45 at the bottom.
TEST_F(SoccerBallManTest, PopUpsStayWholeOnTheScreenBelowTheCounters) {
  content_.Write("sprites/popup.png", kPopUpPicture);
  content_.Write("sprites/popup.json", R"({"pixelsPerUnit": 1})");
  // The sprite gives the pop-up a size, without which there would be no edges to keep on the
  // screen.
  content_.Template("TwoUp", R"({"name": "TwoUp", "components": [
              {"type": "SpriteRenderer", "sprite": "popup"}]})");
  // The camera sees x -8 to 8 and y -5 to 5; the counters take the top 1.5 units.
  struct Case {
    const char* where;
    engine::Vec2 ball;
    engine::Vec2 popUp;  // its centre
  };
  const std::vector<Case> cases = {
      {"in the open", {1, 0}, {1, 0}},
      {"under the counters", {2, 3.2f}, {2, 2.95f}},
      {"over the top", {-2, 9}, {-2, 2.95f}},
      {"past the right edge", {9, -1}, {6.9f, -1}},
      {"in the bottom left corner", {-7.8f, -4.9f}, {-6.9f, -4.45f}},
  };
  Frames(2);
  for (const Case& c : cases) {
    Object& ball = BallAt({c.ball.x, c.ball.y, 0});
    Frames(1);
    // Speed 6 falls in the "TwoUp" band, the one template given the picture.
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 6});
    ball.GetComponent<game::SoccerBallMan>()->LoadScore();
    std::vector<Object*> popUps = Named("TwoUp(Clone)");
    ASSERT_EQ(popUps.size(), 1u) << c.where;
    const engine::Vec3 at = popUps[0]->transform().position();
    EXPECT_NEAR(at.x, c.popUp.x, 0.01) << c.where;  // the ball fell for a frame
    EXPECT_NEAR(at.y, c.popUp.y, 0.01) << c.where;
    // The ball goes before the wait, so it cannot fall on and meet the next case.
    world().Destroy(ball);
    Seconds(1.6);
  }
}

struct RopeCase {
  const char* tag;
  bool breaks;
};

class RopeHit : public SoccerBallManTest, public ::testing::WithParamInterface<RopeCase> {};

// The link's top is at y = 0.1, so a ball let go at 0.5 lands well within the second. The journal
// is compared whole: a link that broke twice would fail.
TEST_P(RopeHit, OnlyARopeLinkBreaksAndHidesTheSwitchersObjects) {
  const RopeCase c = GetParam();
  Frames(2);
  Object& link = world().CreateObject("Link");
  link.tag = c.tag;
  link.AddComponent<engine::BoxCollider2D>()->size = {2, 0.2f};
  link.AddComponent<MessageLog>();
  Object& hidden = world().CreateObject("Hidden");
  Object& switcher = world().CreateObject("Switcher");
  // Nothing ties the switcher to the link here, so its object can only be hidden by way of the
  // ball's hit.
  switcher.AddComponent<game::OnMessageDeActivator>()->objToDeActive = {&hidden};
  BallAt({0, 0.5f, 0});  // drops onto the link
  Seconds(1);
  EXPECT_EQ(MessageLog::Journal(),
            c.breaks ? std::vector<std::string>{"Link.Break"} : std::vector<std::string>{});
  EXPECT_EQ(hidden.activeSelf(), !c.breaks);
}

INSTANTIATE_TEST_SUITE_P(SoccerBallMan, RopeHit,
                         ::testing::Values(RopeCase{"rope2D", true}, RopeCase{"Untagged", false}));

}  // namespace
