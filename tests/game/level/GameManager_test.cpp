// The level's bookkeeping as the player sees it: the counters, the stored score, the two endings
// and the banner request.
#include "game/level/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "tests/game/level/BookkeepingLevel.h"

namespace {

using game::GameManager;
using Clips = std::vector<std::string>;

// Adds nothing of its own: the labels, the pages, the stored values and the record of played clips
// come from BookkeepingLevel and its bases.
class GameManagerTest : public kstest::BookkeepingLevel {};

TEST_F(GameManagerTest, StartResetsTheScoreAndShowsTheCounters) {
  // A score left over from earlier play. Reading 0 after the first frame proves that the start
  // writes the store, not just the label.
  prefs_.SetInt(game::keys::kScore, 480);
  GameManager& level = MakeLevel(5);
  EXPECT_EQ(GameManager::Instance.Get(), &level) << "the instance is there before any start";

  Frames(1);
  EXPECT_EQ(prefs_.GetInt(game::keys::kScore), 0);
  EXPECT_EQ(score_->text, "Score :0");
  EXPECT_EQ(ballCount_->text, "5");
  EXPECT_FALSE(completePage_->activeSelf());
  EXPECT_FALSE(failPage_->activeSelf());
  EXPECT_TRUE(GuiShown());
}

TEST_F(GameManagerTest, LevelLabelComesFromTheWorldBeingPlayed) {
  struct Case {
    int mode;
    std::string_view key;
    int level;
    std::string label;
  };
  const std::vector<Case> cases = {
      {1, game::keys::kSelectParkLevel, 7, "Level :7"},
      {2, game::keys::kSelectSnowLevel, 7, "Level :7"},
      {3, game::keys::kSelectDesertLevel, 45, "Level :45"},
      {0, game::keys::kSelectParkLevel, 7, "Level :?"},  // no world: the scene's text stays
      {4, game::keys::kSelectParkLevel, 7, "Level :?"},
  };
  // The label is written when a level starts, so each case clears the store and the scene and
  // builds a new level. Only the case's own key is stored: mode 3 with 45 under the desert key
  // must give "Level :45", and a label read from another world's key would miss it.
  for (const Case& c : cases) {
    SCOPED_TRACE("SelectMode " + std::to_string(c.mode));
    prefs_.Clear();
    prefs_.SetInt(game::keys::kSelectMode, c.mode);
    prefs_.SetInt(c.key, c.level);
    world().ClearSceneObjects();
    MakeLevel(3);
    Frames(1);
    EXPECT_EQ(levelLabel_->text, c.label);
  }
}

TEST_F(GameManagerTest, LastThrowFailsTheLevelAQuarterSecondLater) {
  GameManager& level = MakeLevel(3);
  Frames(1);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    // No frame runs between the deductions, so the counter's text must change inside DeductBall
    // itself.
    level.DeductBall();
    shown.push_back(ballCount_->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));

  // The two waits bracket the delay: nothing has happened 0.2 s after the last throw, and page and
  // clip are both there at 0.3 s.
  Seconds(0.2);
  EXPECT_FALSE(failPage_->activeSelf());
  EXPECT_TRUE(played().empty());
  Seconds(0.1);
  EXPECT_TRUE(failPage_->activeSelf());
  EXPECT_EQ(played(), Clips{"fail"});
  EXPECT_FALSE(GuiShown());
  EXPECT_FALSE(completePage_->activeSelf());
}

// Starting from 0 the count goes to -1, and from -2 to -3. Neither lands on zero, so a check for
// "zero or less" would wrongly fail the level here.
TEST_F(GameManagerTest, OnlyADeductionThatReachesExactlyZeroFails) {
  for (int start : {0, -2}) {
    SCOPED_TRACE("starting with " + std::to_string(start));
    world().ClearSceneObjects();
    GameManager& level = MakeLevel(start);
    Frames(1);
    level.DeductBall();
    Seconds(1);
    EXPECT_EQ(ballCount_->text, std::to_string(start - 1));
    EXPECT_FALSE(failPage_->activeSelf());
    EXPECT_TRUE(GuiShown());
  }
  EXPECT_TRUE(played().empty());
}

TEST_F(GameManagerTest, PointsAddUpInTheStoreAndOnScreen) {
  GameManager& level = MakeLevel(3);
  // The start sets the stored score to 0, so it has to run before any points are added, or it
  // would wipe them.
  Frames(1);
  level.SetScore(100);
  // SetScore writes the label without the " :" the start uses, hence "Score100" here but "Score
  // :0" at the beginning.
  EXPECT_EQ(score_->text, "Score100");
  level.SetScore(150);
  EXPECT_EQ(score_->text, "Score250");
  EXPECT_EQ(prefs_.GetInt(game::keys::kScore), 250);
}

TEST_F(GameManagerTest, ThrowBandsByStoredLevel) {
  struct Case {
    int level;
    int throws;
  };
  const int sceneValue = 5;
  // The levels sit on the edges of the bands: 9 still gives 14 throws, 10 alone drops to 6, 11 and
  // 19 give 10, 20 and 60 give 6, and 61 leaves the scene's value as it was.
  const std::vector<Case> cases = {{0, 14},  {9, 14}, {10, 6}, {11, 10},
                                   {19, 10}, {20, 6}, {60, 6}, {61, sceneValue}};
  GameManager& level = MakeLevel(sceneValue);
  for (const Case& c : cases) {
    SCOPED_TRACE("Level " + std::to_string(c.level));
    prefs_.SetInt(game::keys::kLevel, c.level);
    // Put back for each case because SetNoOfBalls keeps the field past the last band; otherwise
    // level 61 would see the 6 left by level 60.
    level.noOfBallToThrough = sceneValue;
    level.SetNoOfBalls();
    EXPECT_EQ(level.noOfBallToThrough, c.throws);
  }
}

// The sequences start at 0 s and 0.5 s and each completes after about three seconds. At 2.9 s no
// page shows, at 3.1 s the first has completed, and by 3.6 s the second has played its clip too.
// The goal clip and the Goal object must come once only.
TEST_F(GameManagerTest, TwoGoalsCloseTogetherCelebrateOnceAndCompleteTwice) {
  GameManager& level = MakeLevel(1);
  Frames(1);
  level.StartSequence(level.LevelCompelete(0));
  Seconds(0.5);
  level.StartSequence(level.LevelCompelete(0));
  EXPECT_EQ(played(), Clips{"bggoal"});
  int goals = 0;
  for (const auto& o : world().objects()) goals += o->name == "Goal(Clone)" && !o->destroyed();
  EXPECT_EQ(goals, 1);

  Seconds(2.4);
  EXPECT_FALSE(completePage_->activeSelf());
  EXPECT_TRUE(GuiShown());
  Seconds(0.2);
  EXPECT_TRUE(completePage_->activeSelf());
  EXPECT_FALSE(GuiShown());
  EXPECT_EQ(played(), (Clips{"bggoal", "levelcompleteBg"}));
  Seconds(0.5);
  EXPECT_EQ(played(), (Clips{"bggoal", "levelcompleteBg", "levelcompleteBg"}));
  EXPECT_FALSE(failPage_->activeSelf());
}

TEST_F(GameManagerTest, BannerIsAskedForHalfASecondIntoTheLevel) {
  MakeAds();
  MakeLevel(3);
  Seconds(0.4);
  EXPECT_TRUE(kstest::LoggingAdManager::Requests().empty());
  Seconds(0.2);
  EXPECT_EQ(kstest::LoggingAdManager::Requests(), std::vector<std::string>{"ShowBanner"});
}

TEST_F(GameManagerTest, PauseButtonShowsAnInterstitialThenFreezesTheGame) {
  MakeAds();
  GameManager& level = MakeLevel(3);
  // One frame only: the banner is asked for after half a second, so the interstitial stays the
  // only request in the list.
  Frames(1);
  level.ShowPausePage();
  EXPECT_EQ(kstest::LoggingAdManager::Requests(), std::vector<std::string>{"ShowInterstitialAd"});
  EXPECT_TRUE(pausePage_->activeSelf());
  EXPECT_EQ(world().time().timeScale(), 0);
}

TEST_F(GameManagerTest, WithoutAnAdFacadeTheLevelRunsAsUsual) {
  GameManager& level = MakeLevel(1);
  // Long enough to pass the moment of the banner request, so both the banner and the interstitial
  // come up with no facade present, and neither may log anything.
  Seconds(1);
  level.ShowPausePage();
  EXPECT_TRUE(pausePage_->activeSelf());
  EXPECT_EQ(world().time().timeScale(), 0);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

}  // namespace
