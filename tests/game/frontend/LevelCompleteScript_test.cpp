// The level-complete page: what it shows and stores when it opens, when it asks for a rating
// instead of showing ads, and where its buttons lead.
#include "game/frontend/LevelCompleteScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/common/Keys.h"
#include "game/frontend/RateScript.h"
#include "tests/game/frontend/ResultsLevel.h"

namespace {

namespace keys = game::keys;
using game::LevelCompleteScript;
using kstest::ResultAdManager;

// The helpers below only build objects and never write a preference, so a test can set its keys
// first and call Open last. A page opened before its keys are written would work from the wrong
// numbers.
class LevelCompleteTest : public kstest::ResultsLevel {
 protected:
  // A fresh, inactive complete page of the level scene, its texts showing the scene's words.
  LevelCompleteScript& MakeCompletePage() {
    // parts_ goes into MakePage before its members are copied to the script, so this call has to
    // stay ahead of the assignments.
    engine::Object& page = MakePage("LevelCompletePage", parts_);
    auto* script = page.AddComponent<LevelCompleteScript>();
    script->Title = parts_.title;
    script->frame = parts_.frame;
    script->Home = parts_.home;
    script->Ls = parts_.ls;
    script->Next = parts_.next;
    // Each call points levelScore_ and total_ at the newest page's texts, so a test that builds
    // several pages in a loop checks the one it has just opened.
    levelScore_ = MakeText("LevelScore", page);
    // The script keeps the words of the scene and puts the number after them. With 350 this label
    // becomes "LevelScore :350", while the total gets a space first, as in "Total Score : 1350".
    levelScore_->text = "LevelScore :";
    total_ = MakeText("Result", page);
    total_->text = "Total Score :";
    script->LevelScore = levelScore_;
    script->resultText = total_;
    return *script;
  }

  // The level's rating page with its prompt closed and five stars, as the scene holds it.
  game::RateScript& MakeRatePage() {
    engine::Object& page = world().CreateObject("RatePage");
    auto* prompt = page.AddComponent<game::RateScript>();
    // Creates an inactive child of the rating page, so a part that is active later must have been
    // opened by the prompt. The lambda captures the page by reference and is used only inside this
    // function.
    auto closed = [&](const char* name) {
      engine::Object& o = world().CreateObject(name, &page);
      o.SetActive(false);
      return &o;
    };
    prompt->rateBg = closed("RateBg");
    prompt->ratePopUp = closed("RatePopUp");
    for (const char* star : {"Star1", "Star2", "Star3", "Star4", "Star5"})
      prompt->stars.push_back(closed(star));
    return *prompt;
  }

  // The level activating its complete page after a goal; its Start runs on the next frame.
  void Open(LevelCompleteScript& page) {
    // Activation already does part of the work: the wiring test at the end of this suite finds the
    // prompt open before another frame has run. The score texts are checked only after the frame
    // below.
    page.object().SetActive(true);
    Frames(1);
  }

  // Counts exact matches only, so "HideMediumBannerAd" is not taken for "ShowMediumBanner". The
  // cast gives a plain int to compare with the literals in the tests.
  static int Count(const std::vector<std::string>& list, std::string_view item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
  }

  kstest::ResultParts parts_;
  engine::Text* levelScore_ = nullptr;
  engine::Text* total_ = nullptr;
};

TEST_F(LevelCompleteTest, ShowsTheLevelScoreAndTheTotalItWasFoldedInto) {
  MakeLevel();
  prefs_.SetInt(keys::kScore, 350);
  prefs_.SetInt(keys::kTotalScore, 1000);
  LevelCompleteScript& page = MakeCompletePage();

  Open(page);
  EXPECT_EQ(levelScore_->text, "LevelScore :350");
  EXPECT_EQ(total_->text, "Total Score : 1350");
  EXPECT_EQ(prefs_.GetInt(keys::kTotalScore), 1350);
  EXPECT_EQ(prefs_.GetInt(keys::kScore), 350) << "the level's score is left for the next start";

  // If the score were folded in again on a later frame, the total would read 1350 + 350 = 1700
  // here.
  Seconds(2);
  EXPECT_EQ(prefs_.GetInt(keys::kTotalScore), 1350) << "folded once, when the page starts";
}

TEST_F(LevelCompleteTest, OpensLevelsAndWorldsByTheProgressRules) {
  struct Case {
    const char* what;
    int mode;
    // The select keys number the levels straight through the worlds, while each count starts
    // afresh. Snow key 23 is therefore compared as 23 - 20 = 3, and Desert key 43 as 43 - 40 = 3.
    int park, snow, desert;                 // select keys
    int parkCount, snowCount, desertCount;  // before
    int parkAfter, snowAfter, desertAfter;
    // A world opens when the count of the one before it reaches 20, even if that count did not
    // change this time: Park at 20 gives 2, and Snow at 20 gives 3.
    int worldsAfter;  // "UnlockModes", 1 before
  };
  // A count grows by one only when the finished level equals it: Park 5 with count 5 gives 6, Park
  // 3 with count 5 stays at 5. In the row that plays 4, 25 and 43, all three counts match and
  // grow, although SelectMode names Park. The count of -3 ends at 1, not 2, even though level 1
  // was played.
  const std::vector<Case> cases = {
      {"the highest open Park level opens the next", 1, 5, 0, 0, 5, 0, 0, 6, 0, 0, 1},
      {"an earlier Park level opens nothing", 1, 3, 0, 0, 5, 0, 0, 5, 0, 0, 1},
      {"the highest open Snow level", 2, 0, 23, 0, 20, 3, 0, 20, 4, 0, 2},
      {"an earlier Snow level", 2, 0, 23, 0, 20, 5, 0, 20, 5, 0, 2},
      {"the twentieth Park level opens Snow unplayed", 1, 19, 0, 0, 19, 0, 0, 20, 0, 0, 2},
      {"the twentieth Snow level opens Desert", 2, 0, 39, 0, 20, 19, 0, 20, 20, 0, 3},
      {"Park 20 finished opens a 21st", 1, 20, 0, 0, 20, 0, 0, 21, 0, 0, 2},
      {"every world is checked, whatever is played", 1, 4, 25, 43, 4, 5, 3, 5, 6, 4, 1},
      {"no world in SelectMode changes nothing", 9, 5, 0, 0, 5, 0, 0, 6, 0, 0, 1},
      {"a count far past the world", 1, 7, 0, 0, 500, 0, 0, 500, 0, 0, 2},
      {"a negative count", 1, 1, 0, 0, -3, 0, 0, 1, 0, 0, 1},
  };
  MakeLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the store keeps the counts that one row has raised from reaching the next.
    prefs_.Clear();
    prefs_.SetInt(keys::kSelectMode, c.mode);
    prefs_.SetInt(keys::kSelectParkLevel, c.park);
    prefs_.SetInt(keys::kSelectSnowLevel, c.snow);
    prefs_.SetInt(keys::kSelectDesertLevel, c.desert);
    prefs_.SetInt(keys::kUnlockParkLevels, c.parkCount);
    prefs_.SetInt(keys::kUnlockSnowLevels, c.snowCount);
    prefs_.SetInt(keys::kUnlockDesertLevels, c.desertCount);
    prefs_.SetInt(keys::kUnlockModes, 1);
    prefs_.SetInt(keys::kScore, 120);
    prefs_.SetInt(keys::kTotalScore, 880);

    Open(MakeCompletePage());
    EXPECT_EQ(prefs_.GetInt(keys::kUnlockParkLevels), c.parkAfter);
    EXPECT_EQ(prefs_.GetInt(keys::kUnlockSnowLevels), c.snowAfter);
    EXPECT_EQ(prefs_.GetInt(keys::kUnlockDesertLevels), c.desertAfter);
    EXPECT_EQ(prefs_.GetInt(keys::kUnlockModes), c.worldsAfter);
    // 880 + 120 gives 1000 in each row, so the score is folded in whatever the world or the counts
    // hold, even with SelectMode at 9.
    EXPECT_EQ(prefs_.GetInt(keys::kTotalScore), 1000);
  }
}

TEST_F(LevelCompleteTest, ValuesThatAreNotNumbersReadAsAbsent) {
  MakeLevel();
  prefs_.SetInt(keys::kSelectParkLevel, 5);
  // A text where a number belongs counts as no value: the level count ends at 1 although level 5
  // was played, and the score adds 0 to the stored 40.
  prefs_.SetString(keys::kUnlockParkLevels, "lots");
  prefs_.SetString(keys::kScore, "many");
  prefs_.SetInt(keys::kTotalScore, 40);

  Open(MakeCompletePage());
  EXPECT_EQ(prefs_.GetInt(keys::kUnlockParkLevels), 1);
  EXPECT_EQ(levelScore_->text, "LevelScore :0");
  EXPECT_EQ(total_->text, "Total Score : 40");
}

TEST_F(LevelCompleteTest, AsksForARatingAfterParkLevelTwoInsteadOfTheAds) {
  struct Case {
    const char* what;
    int mode, park, snow;
    bool prompt;
  };
  // The Park key alone decides, not the world being played: the second row prompts in Snow because
  // that key still holds 2. The last row is the second Snow level, key 22, and gets the ads since
  // the Park key holds 5.
  const std::vector<Case> cases = {
      {"Park level 2", 1, 2, 0, true},
      {"a Snow level while the Park key still holds 2", 2, 2, 23, true},
      {"Park level 12", 1, 12, 0, false},
      {"the second Snow level", 2, 5, 22, false},
  };
  MakeAds();
  // The prompt has to exist before MakeLevel, which is handed its object.
  game::RateScript& prompt = MakeRatePage();
  MakeLevel(&prompt.object());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is static and outlives the page, so without this reset the first row would use up
    // the one prompt and the second row would fail.
    LevelCompleteScript::rateShown = false;  // a fresh run of the game
    prompt.CloseRate();
    // The first two rows both expect "level 2" in the log, so the line left by the first must not
    // satisfy the check of the second.
    engine::Log::ClearCapture();
    prefs_.SetInt(keys::kSelectMode, c.mode);
    prefs_.SetInt(keys::kSelectParkLevel, c.park);
    prefs_.SetInt(keys::kSelectSnowLevel, c.snow);

    Open(MakeCompletePage());
    Seconds(2);
    EXPECT_TRUE(Logged("level " + std::to_string(c.park)));
    EXPECT_EQ(prompt.rateBg->activeSelf(), c.prompt);
    EXPECT_EQ(prompt.ratePopUp->activeSelf(), c.prompt);
    // The prompt and the ads exclude each other: a row has either the open prompt and no ad
    // request, or one interstitial and one medium banner.
    EXPECT_EQ(Count(ResultAdManager::Requests(), "ShowInterstitialAd"), c.prompt ? 0 : 1);
    EXPECT_EQ(Count(ResultAdManager::Requests(), "ShowMediumBanner"), c.prompt ? 0 : 1);
  }
}

TEST_F(LevelCompleteTest, ARunAsksForARatingOnlyOnceAndThenShowsNoAdsForParkTwo) {
  MakeAds();
  game::RateScript& prompt = MakeRatePage();
  MakeLevel(&prompt.object());
  prefs_.SetInt(keys::kSelectMode, 1);
  prefs_.SetInt(keys::kSelectParkLevel, 2);

  Open(MakeCompletePage());
  EXPECT_TRUE(prompt.ratePopUp->activeSelf());
  // Closed by hand, so that the checks after the second opening can tell a prompt that stayed shut
  // from one left open.
  prompt.CloseRate();

  // The same level finished again later in the run.
  Open(MakeCompletePage());
  Seconds(2);
  EXPECT_FALSE(prompt.rateBg->activeSelf());
  EXPECT_FALSE(prompt.ratePopUp->activeSelf());
  // Comparing the whole list proves that nothing else was requested: each of the two openings only
  // hides the banner, even the second one, where no prompt took the place of the ads.
  EXPECT_EQ(ResultAdManager::Requests(),
            (std::vector<std::string>{"HideBannerAd", "HideBannerAd"}));
}

TEST_F(LevelCompleteTest, ARatingWithNoPromptInTheSceneStillTakesThePlaceOfTheAds) {
  MakeAds();
  MakeLevel(nullptr);
  // SelectMode is left unset here; the Park key is enough to make a rating due.
  prefs_.SetInt(keys::kSelectParkLevel, 2);

  Open(MakeCompletePage());
  Seconds(2);
  // The one prompt of the run counts as used even though there was nothing to open; the missing
  // prompt only leaves a warning.
  EXPECT_TRUE(LevelCompleteScript::rateShown);
  EXPECT_EQ(Count(ResultAdManager::Requests(), "ShowInterstitialAd"), 0);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "rating prompt"));
}

TEST_F(LevelCompleteTest, NextLoadsTheFollowingLevelOfTheWorldBeingPlayed) {
  struct Case {
    const char* what;
    int mode;
    std::string_view key;
    int level;
    int stored;         // the select key after the press
    const char* scene;  // requested scene; nullptr: the level stays
  };
  // Next adds one to the key of the current world and loads the scene of that number, so Snow 30
  // stores 31 and requests "Level31". Park 20 stores 21 under the Park key and SelectMode stays 1,
  // although scene 21 belongs to Snow. Desert 60 has no successor, so its key stays at 60.
  const std::vector<Case> cases = {
      {"Park 7", 1, keys::kSelectParkLevel, 7, 8, "Level8"},
      {"Snow 30", 2, keys::kSelectSnowLevel, 30, 31, "Level31"},
      {"Desert 45", 3, keys::kSelectDesertLevel, 45, 46, "Level46"},
      {"Park 20 runs on into Snow's first scene", 1, keys::kSelectParkLevel, 20, 21, "Level21"},
      {"past the last level: back to the world's page, nothing stored", 3, keys::kSelectDesertLevel,
       60, 60, "MenuScene"},
      {"no world chosen", 0, keys::kSelectParkLevel, 7, 7, nullptr},
      {"SelectMode holding 9", 9, keys::kSelectParkLevel, 7, 7, nullptr},
  };
  MakeAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a known scene, so "the level stays" can be checked by name. The level
    // objects are built after the load, which would otherwise clear them away.
    ASSERT_TRUE(world().scenes().LoadNow("Level7"));
    MakeLevel();
    prefs_.SetInt(keys::kSelectMode, c.mode);
    prefs_.SetInt(c.key, c.level);
    LevelCompleteScript& page = MakeCompletePage();
    Open(page);
    // Drops the ad requests made while the page opened, leaving only those of the button press.
    engine::Log::ClearCapture();

    // The method is named by a string, so renaming it in the script shows up here at run time and
    // not when compiling.
    ASSERT_TRUE(Press(page.object(), "LevelCompleteScript", "NextBtn"));
    EXPECT_EQ(prefs_.GetInt(c.key), c.stored);
    EXPECT_EQ(prefs_.GetInt(keys::kSelectMode), c.mode);
    // The medium banner is taken down in each row, also where no scene is requested.
    EXPECT_EQ(ResultAdManager::Requests(), std::vector<std::string>{"HideMediumBannerAd"});
    EXPECT_EQ(SceneAfterFrame(), c.scene ? c.scene : "Level7");
  }
}

TEST_F(LevelCompleteTest, HomeGoesToTheMenuAndMoreGamesOpensTheStorePage) {
  MakeAds();
  MakeLevel();
  LevelCompleteScript& page = MakeCompletePage();
  Open(page);
  engine::Log::ClearCapture();

  // The store button goes first because it leaves the scene alone, while Home requests a new one.
  // Each press adds its own request to hide the medium banner.
  ASSERT_TRUE(Press(page.object(), "LevelCompleteScript", "MGBtn"));
  EXPECT_EQ(engine::Application::lastOpenedUrl(), kStoreUrl) << "the build list's one address";
  ASSERT_TRUE(Press(page.object(), "LevelCompleteScript", "HomeBtn"));
  EXPECT_EQ(ResultAdManager::Requests(),
            (std::vector<std::string>{"HideMediumBannerAd", "HideMediumBannerAd"}));
  EXPECT_EQ(SceneAfterFrame(), "MenuScene");
}

TEST_F(LevelCompleteTest, ALevelSceneWiresThePageAndThePromptByName) {
  std::ofstream(content_ / "scenes/Level2.json") << R"({"objects": [
    {"name": "GameManager",
     "components": [{"type": "GameManager", "ratePage": "RatePage"}]},
    {"name": "LevelCompletePage", "active": false,
     "components": [{"type": "LevelCompleteScript", "LevelScore": "LevelCompletePage/Score",
                     "resultText": "LevelCompletePage/Total", "Next": "LevelCompletePage/Next"}],
     "children": [{"name": "Score", "components": [{"type": "Text"}]},
                  {"name": "Total", "components": [{"type": "Text"}]},
                  {"name": "Next", "scale": [2, 2]}]},
    {"name": "RatePage",
     "components": [{"type": "RateScript", "rateBg": "RatePage/Bg", "ratePopUp": "RatePage/PopUp",
                     "stars": ["RatePage/S1", "RatePage/S2"]}],
     "children": [{"name": "Bg", "active": false}, {"name": "PopUp", "active": false},
                  {"name": "S1", "active": false}, {"name": "S2", "active": false}]}
  ]})";
  // Park level 2 makes a rating due, which is what lets this scene prove the wiring of the prompt
  // as well.
  prefs_.SetInt(keys::kSelectMode, 1);
  prefs_.SetInt(keys::kSelectParkLevel, 2);
  ASSERT_TRUE(world().scenes().LoadNow("Level2"));
  Frames(1);
  prefs_.SetInt(keys::kScore, 75);

  // Find sees active objects only, and the page waits inactive for the goal.
  engine::Object* page = nullptr;
  for (const auto& o : world().objects())
    if (o->name == "LevelCompletePage") page = o.get();
  ASSERT_NE(page, nullptr);
  engine::Object& next = *page->FindChild("Next");
  page->SetActive(true);
  // Find skips inactive objects, so finding "PopUp" proves that it was activated, and no frame has
  // run since the page opened.
  EXPECT_TRUE(world().Find("PopUp")) << "the prompt opened";
  EXPECT_EQ(next.transform().localScale.x, 0);
  Frames(1);
  EXPECT_EQ(page->FindChild("Score")->GetComponent<engine::Text>()->text, "LevelScore :75");
  // No total was stored, so it counts as 0 and the sum is 0 + 75.
  EXPECT_EQ(page->FindChild("Total")->GetComponent<engine::Text>()->text, "Total Score : 75");
  Seconds(1.1);
  // The button grows back to the scale of 2 given in the scene file, not to 1.
  EXPECT_EQ(next.transform().localScale.x, 2);

  ASSERT_TRUE(Press(*page, "LevelCompleteScript", "MGBtn"));
  EXPECT_EQ(engine::Application::lastOpenedUrl(), kStoreUrl);
}

}  // namespace
