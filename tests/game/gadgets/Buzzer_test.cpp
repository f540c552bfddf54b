/*
 * Drops tagged bodies onto start and stop buzzers in a launcher level, and checks which tags press
 * them, when the effects appear and what a second press does. Buzzer() builds the button with the
 * parts it controls, Press() brings about one contact, and the tests then step time and read the
 * parts back. The log line \"Its Executed\" is the sign of an accepted press, so both Press() and
 * the counts depend on that exact text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/gadgets/BazzarHandler.h"
#include "game/gadgets/BazzarHandlertoStopAnimatioon.h"
#include "game/gadgets/PendulumHalf.h"
#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vec2;
using launchertest::LauncherTest;

// Start buzzers switch the animators and the pendulum arm on, Stop buzzers switch them off.
enum class Kind { Start, Stop };

class BuzzerTest : public LauncherTest {
 protected:
  // A buzzer at (6, 0) with its looks, indicator, one object to reveal, `animators` animators
  // (an unset entry after them) and one pendulum arm, each switched the other way from where
  // this kind of buzzer puts it.
  game::Buzzer& Buzzer(Kind kind, int animators = 1, bool shouldNotSoccer = false) {
    Object& button = world().CreateObject("Buzzer");
    button.transform().SetPosition({6, 0, 0});
    box = button.AddComponent<engine::BoxCollider2D>();
    box->size = {1, 0.5f};
    // Held through the common base so that the wiring below is written once. shouldNotSoccer is
    // set on the start kind only; for a stop buzzer the argument has no effect.
    game::Buzzer* buzzer = nullptr;
    if (kind == Kind::Start) {
      auto* start = button.AddComponent<game::BazzarHandler>();
      start->shouldNotSoccer = shouldNotSoccer;
      buzzer = start;
    } else {
      buzzer = button.AddComponent<game::BazzarHandlertoStopAnimatioon>();
    }
    const bool startsOn = kind == Kind::Stop;
    green = &world().CreateObject("Green", &button);
    green->SetActive(false);
    orange = &world().CreateObject("Orange", &button);
    indicator = &world().CreateObject("Indicator");
    revealed = &world().CreateObject("Bridge");
    revealed->SetActive(false);
    for (int i = 0; i < animators; ++i) {
      auto* animator =
          world().CreateObject("Wheel" + std::to_string(i)).AddComponent<engine::Animator>();
      animator->SetEnabled(startsOn);
      buzzer->Anim.push_back(animator);
    }
    // The unset entry must be tolerated by the buzzer. It also means the list is not empty even
    // with animators at 0, so a test that needs an empty list has to clear it.
    buzzer->Anim.push_back(Handle<engine::Animator>());
    Object& arm = world().CreateObject("Arm");
    swing = arm.AddComponent<game::PendulumHalf>();
    swing->SetEnabled(startsOn);
    buzzer->pendul = {swing, Handle<game::PendulumHalf>()};
    buzzer->greenBtn = green;
    buzzer->orangeBtn = orange;
    buzzer->indicator = indicator;
    // Here the unset entry comes first, so a loop that gave up on it would never reveal the
    // bridge.
    buzzer->otherObjToActivate = {Handle<Object>(), revealed};
    // The figure swap goes through this object; without it the first figure stays.
    buzzer->playerToSwitch = launchPoint;
    return *buzzer;
  }

  // Drops a body tagged `tag` onto the buzzer for one contact (or a second without one).
  void Press(const char* tag) {
    Object& faller = world().CreateObject("Presser");
    faller.tag = tag;
    faller.transform().SetPosition({6, 0.7f, 0});
    faller.AddComponent<engine::Rigidbody2D>();
    faller.AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    const auto& lines = engine::Log::Captured();
    // Only lines logged after this point count as a touch, so a second Press in the same test is
    // not ended by the first one's line.
    const size_t before = lines.size();
    for (int i = 0; i < 60; ++i) {
      // One frame at a time, so the function returns in the very frame of the contact and callers
      // can measure delays from it.
      Frames(1);
      bool touched = false;
      for (size_t j = before; j < lines.size(); ++j) touched |= lines[j].text == "Its Executed";
      if (!touched) continue;
      world().Destroy(faller);  // one contact, not a ball bouncing on the button
      return;
    }
  }

  engine::BoxCollider2D* box = nullptr;
  Object* green = nullptr;
  Object* orange = nullptr;
  Object* indicator = nullptr;
  Object* revealed = nullptr;
  game::PendulumHalf* swing = nullptr;
};

struct PressCase {
  const char* name;
  Kind kind;
  bool shouldNotSoccer;
  const char* tag;
  bool presses;
};

class PressRule : public BuzzerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressRule, OnlyItsPressersPressIt) {
  const PressCase c = GetParam();
  // The single animator is the default, spelled out only to reach the third argument.
  Buzzer(c.kind, 1, c.shouldNotSoccer);
  Press(c.tag);
  Seconds(1);
  EXPECT_EQ(LogCount("Its Executed"), c.presses ? 1 : 0);
  EXPECT_EQ(green->activeSelf(), c.presses);
  // A body that is refused must leave the orange look as it was.
  EXPECT_EQ(orange->activeSelf(), !c.presses);
}

// shouldNotSoccer shuts out only the SoccerBall tag; a ButtonOpener still presses such a buzzer.
INSTANTIATE_TEST_SUITE_P(
    Buzzers, PressRule,
    ::testing::Values(PressCase{"StartByBall", Kind::Start, false, "SoccerBall", true},
                      PressCase{"StartByOpener", Kind::Start, false, "ButtonOpener", true},
                      PressCase{"StartIgnoringTheBall", Kind::Start, true, "SoccerBall", false},
                      PressCase{"StartIgnoringTheBallByOpener", Kind::Start, true, "ButtonOpener",
                                true},
                      PressCase{"StartByOther", Kind::Start, false, "Untagged", false},
                      PressCase{"StopByBall", Kind::Stop, false, "SoccerBall", true},
                      PressCase{"StopByOpener", Kind::Stop, false, "ButtonOpener", true},
                      PressCase{"StopByOther", Kind::Stop, false, "Untagged", false}),
    [](const auto& info) { return info.param.name; });

class Timeline : public BuzzerTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(Timeline, MachineryAndLookSwitchAQuarterSecondAfterThePressAndTheFiguresSwapAt0_6) {
  const Kind kind = GetParam();
  game::Buzzer& buzzer = Buzzer(kind);
  // The state the machinery should end in; before the switch it is the opposite.
  const bool on = kind == Kind::Start;
  Press("SoccerBall");
  // Every time below is counted from the contact, so the test stops here if there was none.
  ASSERT_EQ(LogCount("Its Executed"), 1);
  Seconds(0.2);
  EXPECT_FALSE(green->activeSelf());
  EXPECT_EQ(buzzer.Anim[0]->enabled(), !on);
  // The checks at 0.2 s and 0.3 s bracket the quarter second: nothing has switched at the first,
  // everything but the figures at the second.
  Seconds(0.1);  // 0.3 s
  EXPECT_EQ(buzzer.Anim[0]->enabled(), on);
  EXPECT_EQ(swing->enabled(), on);
  EXPECT_TRUE(revealed->activeSelf());
  EXPECT_TRUE(green->activeSelf());
  EXPECT_FALSE(orange->activeSelf());
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_TRUE(figure1->activeSelf());
  // In the same way 0.55 s and 0.65 s bracket the figure swap at 0.6 s.
  Seconds(0.25);  // 0.55 s
  EXPECT_TRUE(figure1->activeSelf());
  Seconds(0.1);  // 0.65 s
  EXPECT_FALSE(figure1->activeSelf());
  EXPECT_TRUE(figure2->activeSelf());
}

TEST_P(Timeline, ALaterPressLogsAgainButChangesNothing) {
  Buzzer(GetParam());
  Press("SoccerBall");
  // Lets the first press run through both delays, so whatever changes afterwards would be the
  // second press's doing.
  Seconds(1);
  orange->SetActive(true);  // as if the level had shown the orange look again
  Press("ButtonOpener");
  Seconds(1);
  // Both presses are logged, yet the orange look stays on, which shows that the switching did not
  // run again.
  EXPECT_EQ(LogCount("Its Executed"), 2);
  EXPECT_TRUE(orange->activeSelf());
  EXPECT_TRUE(figure2->activeSelf());  // swapped once, not back
}

INSTANTIATE_TEST_SUITE_P(Buzzers, Timeline, ::testing::Values(Kind::Start, Kind::Stop),
                         [](const auto& info) {
                           return std::string(info.param == Kind::Start ? "Start" : "Stop");
                         });

TEST_F(BuzzerTest, PressedColliderFlattensOnlyWhereEachBuzzerResizesIt) {
  struct Case {
    Kind kind;
    int animators;  // 0: the list is empty, unset entries included
    Vec2 size;
  };
  // The start buzzer resizes inside its animator loop, so with an empty list it keeps its size;
  // an unset entry still counts. The stop buzzer always resizes once.
  for (const Case& c : {Case{Kind::Start, 0, {1, 0.5f}}, Case{Kind::Start, 2, {0.47f, 0.25f}},
                        Case{Kind::Stop, 0, {0.47f, 0.25f}}, Case{Kind::Stop, 2, {0.47f, 0.25f}}}) {
    // Each case needs an unpressed buzzer, and the new world is empty, so the input and the level
    // have to be built again before the buzzer, which uses the level's launch point.
    Fresh();
    input_ = &AddInput();
    BuildLevel();
    game::Buzzer& buzzer = Buzzer(c.kind, c.animators);
    // Removes the unset entry that Buzzer() added, which alone would be enough to make the start
    // buzzer resize.
    if (c.animators == 0) buzzer.Anim.clear();
    Press("SoccerBall");
    Seconds(1);
    // An untouched collider is still 1 by 0.5; a pressed and resized one is 0.47 by 0.25.
    EXPECT_EQ(box->size, c.size) << (c.kind == Kind::Start ? "start " : "stop ") << c.animators;
  }
}

TEST_F(BuzzerTest, WithNoLauncherToSwitchThePressStillCompletes) {
  game::Buzzer& buzzer = Buzzer(Kind::Start);
  // Has to come before the press, so that the buzzer finds no object when the swap is due.
  buzzer.playerToSwitch.Reset();
  Press("SoccerBall");
  Seconds(1);
  EXPECT_TRUE(green->activeSelf());
  // The look has switched, but with nothing to swap the first figure is still shown.
  EXPECT_TRUE(figure1->activeSelf());
}

}  // namespace
