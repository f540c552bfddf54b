// The pause page's buttons: each one starts the frozen game again; home and retry leave the level.
#include "game/level/PausePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "tests/game/level/BookkeepingLevel.h"

namespace {

using game::GameManager;

class PausePageTest : public kstest::BookkeepingLevel {
 protected:
  // The level as loaded from "Level7", with its pause page open.
  game::PausePage& OpenPause() {
    EXPECT_TRUE(world().scenes().LoadNow("Level7"));
    level_ = &MakeLevel(3);
    auto* page = pausePage_->AddComponent<game::PausePage>();
    Frames(1);
    level_->ShowPausePage();
    return *page;
  }
  GameManager* level_ = nullptr;
};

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

TEST_F(PausePageTest, RetryReloadsTheLevelOfTheWorldBeingPlayed) {
  struct Case {
    int mode;
    std::string_view key;
    int level;
    std::string sceneAfter;
    bool pageStillOpen;
  };
  const std::vector<Case> cases = {
      {3, game::keys::kSelectDesertLevel, 45, "Level45", false},
      {1, game::keys::kSelectParkLevel, 7, "Level7", false},
      {0, game::keys::kSelectParkLevel, 45, "Level7", true},  // no world: stays, unpaused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SelectMode " + std::to_string(c.mode));
    prefs_.SetInt(game::keys::kSelectMode, c.mode);
    prefs_.SetInt(c.key, c.level);
    game::PausePage& page = OpenPause();
    engine::Handle<engine::Object> marker = world().Find("Marker");

    page.Retry();
    EXPECT_EQ(world().time().timeScale(), 1);
    Frames(1);
    EXPECT_EQ(world().scenes().activeScene(), c.sceneAfter);
    EXPECT_EQ(static_cast<bool>(marker), c.pageStillOpen) << "a load replaces the scene";
    if (c.pageStillOpen) {
      EXPECT_TRUE(pausePage_->activeSelf());
    }
  }
}

TEST_F(PausePageTest, HomeHidesTheBannerAndGoesToTheMenu) {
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
