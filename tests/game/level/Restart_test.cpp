// The in-scene restart: a click on its object or three fingers reload the level being played.
#include "game/level/Restart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/level/BookkeepingLevel.h"

namespace {

class RestartTest : public kstest::BookkeepingLevel {};

TEST_F(RestartTest, ClickOrThreeFingersReloadTheLevel) {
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
      {"click on the control", [](engine::InputSystem&, game::Restart& r) { r.OnMouseDown(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(world().scenes().LoadNow("Level45"));
    Frames(1);
    engine::Handle<engine::Object> marker = world().Find("Marker");
    auto* restart = marker->AddComponent<game::Restart>();

    c.act(*input_, *restart);
    Frames(2);
    EXPECT_EQ(world().scenes().activeScene(), "Level45");
    EXPECT_EQ(!marker, c.reloads) << "a reload builds the scene afresh";
    EXPECT_NE(world().Find("Marker"), nullptr);
    input_->SetTouches(0);
    Frames(1);
  }
}

}  // namespace
