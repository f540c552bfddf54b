// The level-failed page: opening it changes no progress; its buttons replay the level, go home
// or open the maker's store page, and each takes the medium banner down.
#include "game/frontend/LevelFailScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/common/Keys.h"
#include "tests/game/frontend/ResultsLevel.h"

namespace {

namespace keys = game::keys;
using game::LevelFailScript;
using kstest::ResultAdManager;

class LevelFailTest : public kstest::ResultsLevel {
 protected:
  // The level's failed page, opened by the level once the last throw is spent.
  LevelFailScript& OpenFailPage() {
    engine::Object& page = MakePage("LevelFailPage", parts_);
    auto* script = page.AddComponent<LevelFailScript>();
    script->Title = parts_.title;
    script->Next = parts_.next;
    page.SetActive(true);
    Frames(1);
    return *script;
  }

  // Every stored key and value, to show that nothing was written.
  std::vector<std::string> Store() const {
    std::vector<std::string> out;
    for (const engine::Prefs::Entry& e : prefs_.List())
      out.push_back(e.key + "=" + (e.isString ? e.stringValue : std::to_string(e.intValue)));
    return out;
  }

  kstest::ResultParts parts_;
};

TEST_F(LevelFailTest, OpeningThePageWritesNoProgress) {
  MakeAds();
  MakeLevel();
  prefs_.SetInt(keys::kSelectMode, 1);
  prefs_.SetInt(keys::kSelectParkLevel, 20);
  prefs_.SetInt(keys::kUnlockParkLevels, 20);
  prefs_.SetInt(keys::kScore, 300);
  prefs_.SetInt(keys::kTotalScore, 700);
  const std::vector<std::string> before = Store();

  OpenFailPage();
  Seconds(2);
  // Its one write is the count of its showings, which the hints wait for.
  std::vector<std::string> expected = before;
  expected.insert(expected.begin(), "FailPages_L7=1");
  EXPECT_EQ(Store(), expected);
}

TEST_F(LevelFailTest, RetryReloadsTheLevelOfTheWorldBeingPlayed) {
  struct Case {
    const char* what;
    int mode;
    std::string_view key;
    int level;
    const char* scene;  // nullptr: the failed level stays on screen
  };
  const std::vector<Case> cases = {
      {"Snow 30", 2, keys::kSelectSnowLevel, 30, "Level30"},
      {"Park 7", 1, keys::kSelectParkLevel, 7, "Level7"},
      {"Desert 45", 3, keys::kSelectDesertLevel, 45, "Level45"},
      {"no world chosen", 0, keys::kSelectParkLevel, 12, nullptr},
      {"SelectMode holding 9", 9, keys::kSelectParkLevel, 12, nullptr},
  };
  MakeAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(world().scenes().LoadNow("Level12"));
    MakeLevel();
    prefs_.SetInt(keys::kSelectMode, c.mode);
    prefs_.SetInt(c.key, c.level);
    LevelFailScript& page = OpenFailPage();
    const std::vector<std::string> before = Store();
    engine::Log::ClearCapture();

    ASSERT_TRUE(Press(page.object(), "LevelFailScript", "RetryBtn"));
    EXPECT_EQ(Store(), before);
    EXPECT_EQ(ResultAdManager::Requests(), std::vector<std::string>{"HideMediumBannerAd"});
    EXPECT_EQ(SceneAfterFrame(), c.scene ? c.scene : "Level12");
  }
}

TEST_F(LevelFailTest, RetryWithAWorldStoredAsTextLoadsNothing) {
  ASSERT_TRUE(world().scenes().LoadNow("Level12"));
  MakeLevel();
  prefs_.SetString(keys::kSelectMode, "Snow");
  prefs_.SetInt(keys::kSelectSnowLevel, 30);
  LevelFailScript& page = OpenFailPage();

  ASSERT_TRUE(Press(page.object(), "LevelFailScript", "RetryBtn"));
  EXPECT_EQ(SceneAfterFrame(), "Level12");
}

TEST_F(LevelFailTest, HomeGoesToTheMenuAndMoreGamesOpensTheStorePage) {
  MakeAds();
  MakeLevel();
  LevelFailScript& page = OpenFailPage();
  engine::Log::ClearCapture();

  ASSERT_TRUE(Press(page.object(), "LevelFailScript", "MgBtn"));
  EXPECT_EQ(engine::Application::lastOpenedUrl(), kStoreUrl) << "the build list's one address";
  ASSERT_TRUE(Press(page.object(), "LevelFailScript", "HomeBtn"));
  EXPECT_EQ(ResultAdManager::Requests(),
            (std::vector<std::string>{"HideMediumBannerAd", "HideMediumBannerAd"}));
  EXPECT_EQ(SceneAfterFrame(), "MenuScene");
}

}  // namespace
