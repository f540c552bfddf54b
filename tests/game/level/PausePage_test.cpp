// The pause page's buttons: each one starts the frozen game again; home and retry leave the level.
#include "game/level/PausePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "tests/game/level/BookkeepingLevel.h"

namespace {

using game::GameManager;

// The fixture leaves the page component to each test, because where it sits matters: on the pause
// page itself for the buttons, on a separate object for the back key.
class PausePageTest : public kstest::BookkeepingLevel {
 protected:
  // The level as loaded from "Level7", with its pause page open.
  game::PausePage& OpenPause() {
    // EXPECT rather than ASSERT, since a fatal assertion can only return from a void function and
    // this one hands back the page.
    EXPECT_TRUE(world().scenes().LoadNow("Level7"));
    level_ = &MakeLevel(3);
    auto* page = pausePage_->AddComponent<game::PausePage>();
    Frames(1);
    level_->ShowPausePage();
    return *page;
  }
  GameManager* level_ = nullptr;
};

// The failure delay runs on game time. It has had 0.1 s before the pause, the 5 s pause adds
// nothing, and the page shows between 0.2 s and 0.3 s of unfrozen time.
TEST_F(PausePageTest, ResumeCarriesOnAFailingLevelWhereItFroze) {
  GameManager& level = MakeLevel(1);
  auto* page = pausePage_->AddComponent<game::PausePage>();
  Frames(1);
  level.DeductBall();
  Seconds(0.1);
  level.ShowPausePage();
  Seconds(5);
  EXPECT_FALSE(failPage_->activeSelf()) << "the failure waits while paused";

  page->ResumeClick();
  EXPECT_EQ(world().time().timeScale(), 1);
  EXPECT_FALSE(pausePage_->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(failPage_->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(failPage_->activeSelf());
}

TEST_F(PausePageTest, RetryPlaysTheShownLevelAgainWhateverTheSelectionSays) {
  struct Case {
    std::string what;
    int mode;
    std::string_view key;
    int level;
  };
  // The played level is "Level7" in each case, so a Retry that followed the stored number would
  // load level 45 in the last three and fail the scene check.
  const std::vector<Case> cases = {
      {"the selection names this level", 1, game::keys::kSelectParkLevel, 7},
      {"a stale selection names another level", 3, game::keys::kSelectDesertLevel, 45},
      {"no world is selected (a run started in the level)", 0, game::keys::kSelectParkLevel, 45},
      {"a selection from nowhere", 9, game::keys::kSelectParkLevel, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs_.SetInt(game::keys::kSelectMode, c.mode);
    prefs_.SetInt(c.key, c.level);
    game::PausePage& page = OpenPause();
    // A handle turns false once its object is gone, which tells a rebuilt scene from one that was
    // merely left running under the same name.
    engine::Handle<engine::Object> marker = world().Find("Marker");

    page.Retry();
    EXPECT_EQ(world().time().timeScale(), 1);
    Frames(1);
    EXPECT_EQ(world().scenes().activeScene(), "Level7");
    EXPECT_FALSE(marker) << "the level was built afresh, its pause page closed with it";
    EXPECT_EQ(prefs_.GetInt(game::keys::kSelectMode), c.mode) << "no stored key moves";
  }
}

TEST_F(PausePageTest, TheBackKeyPausesThePlayedLevelAndResumesThePausedOne) {
  GameManager& level = MakeLevel(3);
  // The component that listens for the key sits outside the pause page, so it does not depend on
  // that page being open.
  world().CreateObject("Keys").AddComponent<game::PausePage>();
  Frames(1);

  input_->BackKey();
  Frames(1);
  EXPECT_TRUE(pausePage_->activeSelf()) << "back in the level opens the pause page";
  EXPECT_EQ(world().time().timeScale(), 0);

  input_->BackKey();
  Frames(1);
  EXPECT_FALSE(pausePage_->activeSelf()) << "back on the pause page resumes";
  EXPECT_EQ(world().time().timeScale(), 1);

  // Three deductions use up the three balls given to MakeLevel, and the second that follows
  // outlasts the failure delay.
  level.DeductBall();
  level.DeductBall();
  level.DeductBall();
  Seconds(1);
  ASSERT_TRUE(failPage_->activeSelf());
  input_->BackKey();
  Frames(1);
  EXPECT_FALSE(pausePage_->activeSelf()) << "once the level is over there is nothing to pause";
  EXPECT_EQ(world().time().timeScale(), 1);
}

TEST_F(PausePageTest, HomeHidesTheBannerAndGoesToTheMenu) {
  // The ad log is in place before the pause page opens, and the whole list is compared, so an
  // extra request or a swapped order fails too.
  MakeAds();
  game::PausePage& page = OpenPause();
  page.HomeClick();
  EXPECT_EQ(world().time().timeScale(), 1);
  Frames(1);
  EXPECT_EQ(world().scenes().activeScene(), "MenuScene");
  EXPECT_EQ(kstest::LoggingAdManager::Requests(),
            (std::vector<std::string>{"ShowInterstitialAd", "HideBannerAd"}));
}

}  // namespace
