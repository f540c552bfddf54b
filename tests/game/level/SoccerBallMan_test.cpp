#include "game/level/SoccerBallMan.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/gadgets/OnMessageDeActivator.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Object;
using launchertest::MessageLog;

class SoccerBallManTest : public launchertest::LauncherTest {
 protected:
  // A ball in play, as the launcher hands it over, hanging where it is put.
  Object& BallAt(engine::Vec3 at) {
    Object* ball = world().Instantiate("BallSoccer", at);
    ball->GetComponent<game::SoccerBallMan>()->currentBallPoint = launcher;
    return *ball;
  }
  int Score() { return engine::Prefs::Instance()->GetInt(game::keys::kScore); }
};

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
    const int before = Score();
    body->SetVelocity({0.6f * c.speed, -0.8f * c.speed});
    man->LoadScore();
    EXPECT_EQ(Score() - before, c.points) << "speed " << c.speed;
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
  ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 10});
  ball.GetComponent<game::SoccerBallMan>()->LoadScore();
  std::vector<Object*> popUps = Named("ThreeUp(Clone)");
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->transform().position(), ball.transform().position());
}

struct RopeCase {
  const char* tag;
  bool breaks;
};

class RopeHit : public SoccerBallManTest, public ::testing::WithParamInterface<RopeCase> {};

TEST_P(RopeHit, OnlyARopeLinkBreaksAndHidesTheSwitchersObjects) {
  const RopeCase c = GetParam();
  Frames(2);
  Object& link = world().CreateObject("Link");
  link.tag = c.tag;
  link.AddComponent<engine::BoxCollider2D>()->size = {2, 0.2f};
  link.AddComponent<MessageLog>();
  Object& hidden = world().CreateObject("Hidden");
  Object& switcher = world().CreateObject("Switcher");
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
