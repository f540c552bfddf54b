// The world flow's main menu: entrance, panels, the sound switch, leaving and quitting.
#include "game/frontend/MenuHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "game/common/Keys.h"
#include "tests/game/frontend/PagesScene.h"

namespace {

using engine::Object;

// Builds the menu from bare objects, one for each field, so a test can check every part without a
// scene file.
class MenuHandlerTest : public kstest::PagesScene {
 protected:
  game::MenuHandler& MakeMenu() {
    auto* menu = Make("MenuHandler").AddComponent<game::MenuHandler>();
    // Pairs the address of each field with an object name, so the loop can create the object and
    // wire it in one step. A new field of the menu needs a row here, or its handle stays empty.
    for (auto [field, name] : std::vector<std::pair<engine::Handle<Object>*, const char*>>{
             {&menu->Title, "Title"},
             {&menu->HelpBtn, "HelpBtn"},
             {&menu->InfoBtn, "InfoBtn"},
             {&menu->ExitBtn, "ExitBtn"},
             {&menu->MoreGamesBtn, "MoreGamesBtn"},
             {&menu->PLayBtn, "PLayBtn"},
             {&menu->characterMenu, "characterMenu"},
             {&menu->HelpPage, "HelpPage"},
             {&menu->InfoPage, "InfoPage"},
             {&menu->ExitPage, "ExitPage"},
             {&menu->ModeSelectionPage, "ModeSelectionPage"},
             {&menu->menuPage, "menuPage"},
             {&menu->SoundOnBtn, "SoundOnBtn"},
             {&menu->SoundOffBtn, "SoundOffBtn"}}) {
      Object& o = Make(name);
      // Three different scales, none of them 1, reveal a part that grows to a fixed size or mixes
      // up its axes.
      o.transform().localScale = {2, 3, 4};
      *field = &o;
    }
    // The menu starts on this frame: it closes the world selection and shrinks the title and
    // buttons to nothing.
    Frames(1);
    return *menu;
  }
};

TEST_F(MenuHandlerTest, TitleAndButtonsGrowInOneAfterAnother) {
  game::MenuHandler& menu = MakeMenu();
  EXPECT_FALSE(menu.ModeSelectionPage->activeSelf());
  for (Object* o : {menu.Title.Get(), menu.PLayBtn.Get()}) {
    EXPECT_EQ(o->transform().localScale.x, 0) << o->name;
    EXPECT_EQ(o->transform().localScale.z, 4) << "depth scale is left alone";
  }
  Seconds(0.75);
  EXPECT_EQ(menu.Title->transform().localScale.x, 2) << "title done at 0.7 s";
  EXPECT_EQ(menu.PLayBtn->transform().localScale.x, 0) << "play waits until 0.8 s";
  // Now 1.35 s have passed. The play button is the last to finish, at 0.8 + 0.5 = 1.3 s.
  Seconds(0.6);
  for (Object* o : {menu.HelpBtn.Get(), menu.InfoBtn.Get(), menu.ExitBtn.Get(),
                    menu.MoreGamesBtn.Get(), menu.PLayBtn.Get()}) {
    EXPECT_EQ(o->transform().localScale.x, 2) << o->name;
    EXPECT_EQ(o->transform().localScale.y, 3) << o->name;
  }
}

// Every part's own delay, read off its scale frame by frame: each grows linearly from nothing to
// its scene scale over 0.5 s once its delay has passed, so a wrong delay (or a swapped pair) shows
// as a scale out of the one-frame window around the expected value.
TEST_F(MenuHandlerTest, EachPartGrowsInAfterItsOwnDelay) {
  game::MenuHandler& menu = MakeMenu();
  // Taken after the frame on which the menu started, so the real start of the growth may differ by
  // a frame. The window below allows for that.
  const double started = world().time().time();
  const std::vector<std::pair<Object*, double>> delays = {
      {menu.Title.Get(), 0.2},   {menu.HelpBtn.Get(), 0.2},      {menu.InfoBtn.Get(), 0.25},
      {menu.ExitBtn.Get(), 0.3}, {menu.MoreGamesBtn.Get(), 0.4}, {menu.PLayBtn.Get(), 0.8}};
  // For a delay of 0.3 s, 0.55 s after the start gives 2 * (0.25 / 0.5) = 1, half the full scale.
  // The clamp holds the value at 0 before the delay and at 2 after the growth.
  auto expected = [](double since, double delay) {
    return 2 * std::clamp((since - delay) / 0.5, 0.0, 1.0);  // scene scale x is 2
  };
  constexpr double kFrame = 1.0 / 60;
  // 90 frames are 1.5 s, enough to see the play button finish at 1.3 s and stay at its full scale.
  for (int frame = 0; frame < 90; ++frame) {
    const double since = world().time().time() - started;
    for (const auto& [part, delay] : delays) {
      const double scale = part->transform().localScale.x;
      // A scale grows by about 0.067 per frame. The closest different delays, 0.2 and 0.25, lie
      // three frames apart, so swapping them leaves the window of one frame either way.
      const double low = std::min(expected(since - kFrame, delay), expected(since + kFrame, delay));
      const double high =
          std::max(expected(since - kFrame, delay), expected(since + kFrame, delay));
      // The small margin absorbs rounding, as the scale is compared with a value computed in
      // double.
      EXPECT_GE(scale, low - 1e-3) << part->name << " at " << since << " s";
      EXPECT_LE(scale, high + 1e-3) << part->name << " at " << since << " s";
    }
    Frames(1);
  }
}

TEST_F(MenuHandlerTest, PanelsSwapWithTheMainContent) {
  game::MenuHandler& menu = MakeMenu();
  // Member pointers let one loop drive all three panels through the same steps; each row has to
  // name the open method, close method and field of the same panel.
  struct Case {
    void (game::MenuHandler::*open)();
    void (game::MenuHandler::*close)();
    engine::Handle<Object> game::MenuHandler::*panel;
  };
  const std::vector<Case> cases = {
      {&game::MenuHandler::OpenHelpPage, &game::MenuHandler::CloseHelpPage,
       &game::MenuHandler::HelpPage},
      {&game::MenuHandler::OPenInfoPAge, &game::MenuHandler::CloseInfoPage,
       &game::MenuHandler::InfoPage},
      {&game::MenuHandler::OpenExitPage, &game::MenuHandler::CloseExitPage,
       &game::MenuHandler::ExitPage},
  };
  for (const Case& c : cases) {
    Object& panel = *(menu.*c.panel);
    SCOPED_TRACE(panel.name);
    // MakeMenu leaves the panel active, so without this the check after opening would pass even if
    // nothing had opened it.
    panel.SetActive(false);
    (menu.*c.open)();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(menu.characterMenu->activeSelf());
    (menu.*c.close)();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(menu.characterMenu->activeSelf());
  }
}

TEST_F(MenuHandlerTest, WorldSelectionOpensOverTheMenuAndClosesBackToIt) {
  game::MenuHandler& menu = MakeMenu();
  menu.OpenModesPage();
  EXPECT_TRUE(menu.ModeSelectionPage->activeSelf());
  EXPECT_TRUE(menu.menuPage->activeSelf());
  // Opening the world selection leaves the menu page shown, so it is hidden by hand to prove that
  // closing the selection brings it back.
  menu.menuPage->SetActive(false);
  menu.CloseModePage();
  EXPECT_FALSE(menu.ModeSelectionPage->activeSelf());
  EXPECT_TRUE(menu.menuPage->activeSelf());
}

TEST_F(MenuHandlerTest, SoundButtonTogglesTheStoredSwitchAndTheVolume) {
  game::MenuHandler& menu = MakeMenu();
  EXPECT_EQ(engine::AudioListener::volume(), 1) << "the menu does not apply the switch itself";
  struct Step {
    int stored;
    float volume;
    bool onFace, offFace;
  };
  // The stored switch is inverted: 1 means muted and 0 means sound on. A missing key counts as 0,
  // so the first press stores 1 and sets the volume to 0. Both button faces start active, so that
  // press must also hide one of them.
  const std::vector<Step> steps = {{1, 0, false, true}, {0, 1, true, false}, {1, 0, false, true}};
  for (const Step& s : steps) {
    menu.SoundOn();
    EXPECT_EQ(prefs_.GetInt(game::keys::kSound), s.stored);
    EXPECT_EQ(engine::AudioListener::volume(), s.volume);
    EXPECT_EQ(menu.SoundOnBtn->activeSelf(), s.onFace);
    EXPECT_EQ(menu.SoundOffBtn->activeSelf(), s.offFace);
  }
}

TEST_F(MenuHandlerTest, SoundButtonLeavesOddValuesAlone) {
  game::MenuHandler& menu = MakeMenu();
  // Only 0 and 1 are toggled. For other values the key, the volume and both faces stay as they
  // were.
  for (int odd : {7, -1}) {
    prefs_.SetInt(game::keys::kSound, odd);
    menu.SoundOn();
    EXPECT_EQ(prefs_.GetInt(game::keys::kSound), odd);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_TRUE(menu.SoundOnBtn->activeSelf());
    EXPECT_TRUE(menu.SoundOffBtn->activeSelf());
  }
  prefs_.SetString(game::keys::kSound, "off");  // reads as 0: sound on, so it mutes
  menu.SoundOn();
  EXPECT_EQ(prefs_.GetInt(game::keys::kSound), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
}

TEST_F(MenuHandlerTest, LeavingTheMenu) {
  // The menu has no address of its own: it opens the one the build list names for the game,
  // read when the menu wakes, so changing the file afterwards changes nothing.
  content_.Write("build.json", R"({"scenes": ["MenuScene", "LevelSelection"],
                                   "makerStoreUrl": "https://example.com/maker"})");
  game::MenuHandler& menu = MakeMenu();
  content_.Write("build.json", R"({"scenes": ["MenuScene", "LevelSelection"],
                                   "makerStoreUrl": "https://example.com/other"})");
  menu.MoreGamesClick();
  EXPECT_EQ(engine::Application::lastOpenedUrl(), "https://example.com/maker");
  content_.Write("build.json", R"({"scenes": ["MenuScene", "LevelSelection"]})");
  // Rewriting the file is not enough, because the address already read is kept in static state
  // until this reset.
  engine::StaticState::ResetAll();  // as a fresh run would read it
  // Copied after the reset, so whatever the reset does to the last address is not mistaken for an
  // address opened by the click.
  const std::string before = engine::Application::lastOpenedUrl();
  menu.MoreGamesClick();
  EXPECT_EQ(engine::Application::lastOpenedUrl(), before) << "no address, nothing opened";
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "makerStoreUrl"));

  // Checked first, so the request seen afterwards must come from ExitGame.
  EXPECT_FALSE(engine::Application::quitRequested());
  menu.ExitGame();
  EXPECT_TRUE(engine::Application::quitRequested());

  menu.PlayBtnClick();
  EXPECT_EQ(SceneAfterFrame(), "LevelSelection");
}

}  // namespace
