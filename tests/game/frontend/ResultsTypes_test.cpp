// What both result pages share as they open: the parts growing in one after another, the top
// banner hidden at once, and the interstitial and medium banner a little later.
#include "game/frontend/ResultsTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "game/frontend/LevelCompleteScript.h"
#include "game/frontend/LevelFailScript.h"
#include "tests/game/frontend/ResultsLevel.h"

namespace {

using kstest::ResultAdManager;
using Requests = std::vector<std::string>;

class ResultPagesTest : public kstest::ResultsLevel {
 protected:
  struct Page {
    const char* name;
    std::function<engine::Object&(ResultPagesTest&, kstest::ResultParts&)> make;
  };

  // Builds a page around either script, which works because both name their five part fields
  // alike. The page is still inactive when it is returned, so the parts are in place before a test
  // opens it.
  template <class Script>
  static engine::Object& MakeWith(ResultPagesTest& test, kstest::ResultParts& parts) {
    engine::Object& page = test.MakePage("ResultPage", parts);
    auto* script = page.AddComponent<Script>();
    script->Title = parts.title;
    script->frame = parts.frame;
    script->Home = parts.home;
    script->Ls = parts.ls;
    script->Next = parts.next;
    return page;
  }

  static std::vector<Page> Pages() {
    return {{"complete page", MakeWith<game::LevelCompleteScript>},
            {"failed page", MakeWith<game::LevelFailScript>}};
  }

  void SetUp() override {
    ResultsLevel::SetUp();
    // Both keys are saved before MakeLevel, because that call runs the pending starts and whatever
    // reads them there must find them set.
    prefs_.SetInt(game::keys::kSelectMode, 1);
    prefs_.SetInt(game::keys::kSelectParkLevel, 7);
    MakeLevel();
  }
};

TEST_F(ResultPagesTest, PartsGrowInOneAfterAnotherToTheirSceneScale) {
  struct Part {
    const char* name;
    engine::Object* kstest::ResultParts::*part;
    double delay;
  };
  // Each part starts 0.1 s after the one before it. The member pointers let one loop find the same
  // part in whichever page is being tested.
  const std::vector<Part> order = {{"Title", &kstest::ResultParts::title, 0.1},
                                   {"frame", &kstest::ResultParts::frame, 0.2},
                                   {"Home", &kstest::ResultParts::home, 0.3},
                                   {"Ls", &kstest::ResultParts::ls, 0.4},
                                   {"Next", &kstest::ResultParts::next, 0.5}};
  for (const Page& kind : Pages()) {
    SCOPED_TRACE(kind.name);
    kstest::ResultParts parts;
    engine::Object& page = kind.make(*this, parts);
    // The scene scales are copied before the page opens, since opening it changes the scales on
    // the objects themselves.
    std::vector<engine::Vec3> sceneScale;
    for (const Part& p : order) sceneScale.push_back((parts.*p.part)->transform().localScale);

    page.SetActive(true);
    const double openedAt = world().time().time();
    for (double at : {0.0, 0.35, 0.6, 1.2}) {
      // Runs only the time still missing since the page opened, about 0.25 s between the 0.35 and
      // 0.6 checks, so frame rounding does not add up from check to check.
      Seconds(at - (world().time().time() - openedAt));
      for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(std::string(order[i].name) + " at " + std::to_string(at) + " s");
        // Growth is linear over 0.5 s once the delay has passed. At 0.35 s the frame is at (0.35 -
        // 0.2) / 0.5 = 0.3, so its x scale of 2 shows as 0.6, while Next, due at 0.5 s, is clamped
        // to 0. By 1.2 s every part is at 1.
        const double grown = std::clamp((at - order[i].delay) / 0.5, 0.0, 1.0);
        const engine::Vec3 scale = (parts.*order[i].part)->transform().localScale;
        EXPECT_NEAR(scale.x, sceneScale[i].x * grown, 0.02);
        EXPECT_NEAR(scale.y, sceneScale[i].y * grown, 0.02);
        EXPECT_EQ(scale.z, sceneScale[i].z) << "depth is left alone";
      }
    }
  }
}

TEST_F(ResultPagesTest, TopBannerGoesAtOnceAndTheResultAdsComeAfterTheDelay) {
  MakeAds();
  for (const Page& kind : Pages()) {
    SCOPED_TRACE(kind.name);
    engine::Log::ClearCapture();
    kstest::ResultParts parts;
    engine::Object& page = kind.make(*this, parts);

    page.SetActive(true);
    EXPECT_EQ(ResultAdManager::Requests(), Requests{"HideBannerAd"});
    // Checking at 1.15 s and again 0.1 s later pins the delay between those two moments.
    Seconds(1.15);
    EXPECT_EQ(ResultAdManager::Requests(), Requests{"HideBannerAd"});
    Seconds(0.1);
    EXPECT_EQ(ResultAdManager::Requests(),
              (Requests{"HideBannerAd", "ShowInterstitialAd", "ShowMediumBanner"}));
  }
}

TEST_F(ResultPagesTest, LeavingBeforeTheDelayShowsNoAds) {
  MakeAds();
  for (const Page& kind : Pages()) {
    SCOPED_TRACE(kind.name);
    // The first pass ends in MenuScene, so the next page needs the level loaded and a bookkeeper
    // made again.
    ASSERT_TRUE(world().scenes().LoadNow("Level7"));
    MakeLevel();
    engine::Log::ClearCapture();
    kstest::ResultParts parts;
    engine::Object& page = kind.make(*this, parts);
    page.SetActive(true);
    Seconds(0.5);

    // Home is on both pages under the same name.
    ASSERT_TRUE(Press(page, "", "HomeBtn"));
    // Together with the 0.5 s before the press this runs well past the ad delay, so a request
    // still pending from the closed page would show up in the list.
    Seconds(2);
    EXPECT_EQ(world().scenes().activeScene(), "MenuScene");
    EXPECT_EQ(ResultAdManager::Requests(), (Requests{"HideBannerAd", "HideMediumBannerAd"}));
  }
}

TEST_F(ResultPagesTest, PagesWorkWithoutAdsAndWithPartsLeftOut) {
  for (const Page& kind : Pages()) {
    SCOPED_TRACE(kind.name);
    kstest::ResultParts parts;
    engine::Object& page = kind.make(*this, parts);
    // The script still refers to these two parts when the page opens, and the frame run below
    // comes first so that their destruction has taken effect. The title must grow to full size
    // regardless.
    world().Destroy(*parts.frame);
    world().Destroy(*parts.ls);
    Frames(1);

    page.SetActive(true);
    Seconds(2);
    EXPECT_EQ(parts.title->transform().localScale.x, 1);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, ""));
  }
}

}  // namespace
