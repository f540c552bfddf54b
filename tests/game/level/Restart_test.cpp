// The in-scene restart: three fingers reload the level being played, once per touch. (A click on
// its object goes through the whole input road: tests/app/TeamPlay_test.cpp.)
#include "game/level/Restart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/level/BookkeepingLevel.h"

namespace {

class RestartTest : public kstest::BookkeepingLevel {};

TEST_F(RestartTest, ThreeFingersReloadTheLevel) {
  struct Case {
    std::string what;
    std::function<void(engine::InputSystem&, game::Restart&)> act;
    bool reloads;
  };
  const std::vector<Case> cases = {
      {"one finger", [](engine::InputSystem& in, game::Restart&) { in.PointerDown(10, 10); },
       false},
      {"two fingers", [](engine::InputSystem& in, game::Restart&) { in.SetTouches(2); }, false},
      {"three fingers", [](engine::InputSystem& in, game::Restart&) { in.SetTouches(3); }, true},
      {"four fingers", [](engine::InputSystem& in, game::Restart&) { in.SetTouches(4); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(world().scenes().LoadNow("Level45"));
    Frames(1);
    engine::Handle<engine::Object> marker = world().Find("Marker");
    auto* restart = marker->AddComponent<game::Restart>();
    Frames(1);  // the restart sees the hand off the screen before this case's touch

    c.act(*input_, *restart);
    Frames(2);
    EXPECT_EQ(world().scenes().activeScene(), "Level45");
    EXPECT_EQ(!marker, c.reloads) << "a reload builds the scene afresh";
    EXPECT_NE(world().Find("Marker"), nullptr);
    input_->SetTouches(0);
  }
}

TEST_F(RestartTest, FingersHeldDownRestartOncePerTouch) {
  ASSERT_TRUE(world().scenes().LoadNow("Level45"));
  Frames(1);
  // Every load of the scene builds its own Restart, as the level rig does.
  auto withRestart = [this] {
    if (engine::Object* marker = world().Find("Marker"))
      if (!marker->GetComponent<game::Restart>()) marker->AddComponent<game::Restart>();
  };
  withRestart();
  engine::Handle<engine::Object> first = world().Find("Marker");
  int loads = 0;
  auto framesCountingLoads = [&](int count) {
    for (int i = 0; i < count; ++i) {
      engine::Handle<engine::Object> before = world().Find("Marker");
      Frames(1);
      if (!before) ++loads;
      withRestart();
    }
  };

  input_->SetTouches(3);
  framesCountingLoads(30);  // half a second with the hand on the screen
  EXPECT_FALSE(first) << "the touch restarted the level";
  EXPECT_EQ(loads, 1) << "and only once";

  input_->SetTouches(0);
  framesCountingLoads(5);
  input_->SetTouches(3);
  framesCountingLoads(30);
  EXPECT_EQ(loads, 2) << "a new touch restarts again";
}

}  // namespace
