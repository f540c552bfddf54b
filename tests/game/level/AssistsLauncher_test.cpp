// The launcher under the assists in force: the store's, or a replay's own while one plays, which
// then govern the run whatever the player watching has chosen.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/Rigidbody2D.h"
#include "game/common/Assists.h"
#include "game/level/BallSoccer.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using launchertest::LauncherTest;

class AssistsLauncherTest : public LauncherTest {
 protected:
  void TearDown() override {
    game::SetAssistsOverride(std::nullopt);
    LauncherTest::TearDown();
  }
};

struct InForce {
  const char* name;
  game::Assists stored;
  std::optional<game::Assists> replay;
  float shotFactor;  // of the usual preview velocity, for the same pull
  float dotGravity;  // the fall the dots are drawn with
};

game::Assists With(int aim, bool exact) {
  game::Assists a;
  a.aimSensitivity = aim;
  a.exactPreview = exact;
  return a;
}

TEST_F(AssistsLauncherTest, TheAssistsInForceShapeBothTheDotsAndTheShotTaken) {
  const Vec2 pull{-0.4f, -0.4f};  // the usual preview: 10, 10 m/s
  const std::vector<InForce> cases = {
      {"the store's, as the player chose", With(50, true), std::nullopt, 2, 9.81f / 2},
      {"a replay's own over the store's", With(50, true), With(100, false), 1, 9.81f},
      {"a replay's own when the store has none", With(100, false), With(200, true), 0.5f,
       9.81f / 2},
  };
  for (const InForce& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ASSERT_TRUE(game::SaveAssists(prefs_, c.stored));
    game::SetAssistsOverride(c.replay);
    Frames(2);
    const Vec2 start = BeginAim({-3, 0});
    MoveTo(start + pull);
    // The dots: dot k sits (k + 1) x 0.075 s along the path.
    const float t = 0.075f;
    const Vec3 d0 = launcher->trajectoryPoints[0]->transform().position();
    const Vec3 d1 = launcher->trajectoryPoints[1]->transform().position();
    const Vec3 d2 = launcher->trajectoryPoints[2]->transform().position();
    EXPECT_NEAR((d1.x - d0.x) / t, 10 * c.shotFactor, 1e-2);
    EXPECT_NEAR(-(d2.y - 2 * d1.y + d0.y) / (t * t), c.dotGravity, 2e-2);
    Release();
    for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
    Frames(1);
    engine::Object* ball = ActiveBall();
    ASSERT_NE(ball, nullptr);
    // The ball leaves with the velocity the dots were drawn with (and the first step's fall).
    const Vec2 v = ball->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 10 * c.shotFactor, 1e-3);
    EXPECT_NEAR(v.y, 10 * c.shotFactor - 9.81f * 0.5f / 60, 1e-3);
    game::SetAssistsOverride(std::nullopt);
  }
}

}  // namespace
