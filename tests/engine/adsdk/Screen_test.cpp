// What the SDK puts on the screen, and what a press on it does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdsScene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/support/HookRecorder.h"

namespace adstest {
namespace {

// The test-ad frame and face as drawn, and the full-screen ad's backdrop.
constexpr Rgba kAdFrame{26, 115, 232}, kAdFace{255, 242, 158}, kAdBackdrop{28, 31, 36};

// Allows each channel to be off by up to 2, so small rounding differences in drawing don't fail a
// test.
bool Near(Rgba a, Rgba b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// Because both corners are inclusive, a 320 pixel wide ad starting at column 480 ends at 799, not
// 800.
struct Rect {
  int x0, y0, x1, y1;  // top-left pixels, inclusive
  bool operator==(const Rect&) const = default;
  // Lets GoogleTest print the corners when a comparison fails.
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ")";
  }
};

// The smallest box around every pixel in the frame's colour. As the frame runs round the ad's
// edge, that box is the ad's own rectangle; a frame-coloured pixel elsewhere would widen it.
Rect FrameBounds(const AdsScene& scene) {
  auto c = scene.Where([](Rgba p) { return Near(p, kAdFrame); });
  return {c.minX, c.minY, c.maxX, c.maxY};
}

// Gives every format an ad with no latency. The paid value, countdown and reward are ones that
// tests below check, so changing them here changes what those tests must expect.
void FillEverything(AdsScene& scene) {
  scene.Configure(
      R"({"banner": {"result": "fill", "paid": {"valueMicros": 1200, "currency": "EUR"}},
                      "interstitial": {"result": "fill"},
                      "rewarded": {"result": "fill", "countdownSeconds": 2,
                                   "reward": {"amount": 7.5, "type": "gems"}},
                      "rewardedInterstitial": {"result": "fill"},
                      "appOpen": {"result": "fill"}})");
}

TEST(AdScreen, BannersAreDrawnAtTheirSizeInDpAtTheirEdgeOrCorner) {
  struct Case {
    std::string name;
    int width, height;
    ads::AdSize size;
    ads::AdPosition position;
    Rect expected;
    std::string tapName;
  };
  // On the 800 pixel high screen a dp is one pixel, so a 320 by 50 banner centred on 1280 columns
  // starts at (1280 - 320) / 2 = 480 and ends at 799. On the denser screen it is 480 by 75 pixels,
  // giving columns 720 to 1199 and rows 0 to 74.
  const Case cases[] = {
      {"standard at the top",
       1280,
       800,
       ads::AdSize::Banner(),
       ads::AdPosition::Top,
       {480, 0, 799, 49},
       "TestBannerTop"},
      {"standard top right",
       1280,
       800,
       ads::AdSize::Banner(),
       ads::AdPosition::TopRight,
       {960, 0, 1279, 49},
       "TestBannerTopRight"},
      {"medium rectangle bottom left",
       1280,
       800,
       ads::AdSize::MediumRectangle(),
       ads::AdPosition::BottomLeft,
       {0, 550, 299, 799},
       "TestBannerBottomLeft"},
      {"standard at the bottom",
       1280,
       800,
       ads::AdSize::Banner(),
       ads::AdPosition::Bottom,
       {480, 750, 799, 799},
       "TestBannerBottom"},
      // 1200 pixels on the short side: 1.5 pixels a dp.
      {"standard at the top of a denser screen",
       1920,
       1200,
       ads::AdSize::Banner(),
       ads::AdPosition::Top,
       {720, 0, 1199, 74},
       "TestBannerTop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene scene({.draw = true, .width = c.width, .height = c.height});
    FillEverything(scene);
    auto view = ads::BannerView::Create("unit", c.size, c.position);
    view->LoadAd({});
    scene.Frames(2);
    EXPECT_EQ(FrameBounds(scene), c.expected);
    if (const char* shot = std::getenv("KS_ADS_SHOTS"))
      scene.render->Screenshot(std::string(shot) + "/" + c.tapName + ".png");
    // Inside the frame the face; the badge and label sit on it.
    EXPECT_TRUE(Near(scene.Pixel(c.expected.x1 - 4, c.expected.y1 - 4), kAdFace))
        << scene.Pixel(c.expected.x1 - 4, c.expected.y1 - 4);
    // Beside it, the game's picture.
    if (c.expected.x0 > 0) {
      // A banner in the left corner starts at column 0 and has no pixel to its left to look at.
      EXPECT_EQ(scene.Pixel(c.expected.x0 - 1, c.expected.y0), kBackground);
    }
    EXPECT_TRUE(scene.OnScreen(c.tapName));
  }
}

TEST(AdScreen, TheAdaptiveBannerSpansTheScreenWidthAtTheSizeTheSdkGives) {
  AdsScene scene({.draw = true});
  FillEverything(scene);
  const ads::AdSize size = ads::AdSize::CurrentOrientationAnchoredAdaptive(ads::AdSize::kFullWidth);
  EXPECT_EQ(size, (ads::AdSize{1280, 80, true}));
  // The size for a given orientation and width can be asked for whatever the screen's own shape;
  // here a portrait width is asked for on a landscape screen.
  EXPECT_EQ(ads::AdSize::AnchoredAdaptive(ads::Orientation::Portrait, 400),
            (ads::AdSize{400, 60, true}));
  auto view = ads::BannerView::Create("unit", size, ads::AdPosition::Top);
  view->LoadAd({});
  scene.Frames(2);
  // At one pixel a dp, the 1280 by 80 size fills columns 0 to 1279 and rows 0 to 79.
  EXPECT_EQ(FrameBounds(scene), (Rect{0, 0, 1279, 79}));
}

TEST(AdScreen, AHiddenBannerKeepsItsAdAndComesBackWithoutANewLoad) {
  AdsScene scene;
  FillEverything(scene);
  int impressions = 0;
  std::vector<std::string> paid;
  auto view = ads::BannerView::Create("unit", ads::AdSize::Banner(), ads::AdPosition::Top);
  view->OnAdImpressionRecorded += [&] { ++impressions; };
  // The value is passed on in micros, unscaled: 1200 stands for 0.0012 of the currency.
  view->OnAdPaid +=
      [&](ads::AdValue v) { paid.push_back(std::to_string(v.value) + " " + v.currencyCode); };
  view->LoadAd({});
  scene.Frames(3);
  EXPECT_EQ(scene.sdk->BannersShowing(), 1);
  view->Hide();
  scene.Frames();
  EXPECT_EQ(scene.sdk->BannersShowing(), 0);
  EXPECT_FALSE(scene.OnScreen("TestBannerTop"));
  view->Show();
  scene.Frames(2);
  EXPECT_EQ(scene.sdk->BannersShowing(), 1);
  // Still the single load from the start, so Show brought back the ad the view already had.
  EXPECT_EQ(scene.sdk->Loads().size(), 1u);
  // The same ad shown again is not a new impression.
  EXPECT_EQ(impressions, 1);
  // Like the impression, the payment is reported once, although the banner came on the screen
  // twice.
  EXPECT_EQ(paid, (std::vector<std::string>{"1200 EUR"}));
  view->Destroy();
  scene.Frames();
  EXPECT_EQ(scene.sdk->BannersShowing(), 0);
  EXPECT_TRUE(scene.sdk->Banners().empty());
}

TEST(AdScreen, AFullScreenAdCoversTheGameWithACloseControlUntilClosed) {
  AdsScene scene({.draw = true});
  FillEverything(scene);
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  std::shared_ptr<ads::InterstitialAd> ad;
  ads::InterstitialAd::Load("unit", {}, [&](auto loaded, auto) { ad = loaded; });
  scene.Frames();
  ASSERT_TRUE(ad);
  // The handlers are attached between loading and showing, so that the opening itself is heard.
  ad->OnAdFullScreenContentOpened += [&] { scene.journal.Add("opened"); };
  ad->OnAdImpressionRecorded += [&] { scene.journal.Add("impression"); };
  ad->OnAdClicked += [&] { scene.journal.Add("clicked"); };
  ad->OnAdFullScreenContentClosed += [&] { scene.journal.Add("closed"); };
  ad->Show();
  scene.Frames();
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_TRUE(scene.sdk->FullScreenShowing());
  // Corners to centre: backdrop, the framed test ad, a close control at the top right.
  EXPECT_TRUE(Near(scene.Pixel(2, 798), kAdBackdrop)) << scene.Pixel(2, 798);
  // The framed box begins 248 pixels above the screen's centre, at row 152; row 153 is looked at
  // to stay clear of the very edge.
  EXPECT_TRUE(Near(scene.Pixel(640, 400 - 248 + 1), kAdFrame)) << scene.Pixel(640, 153);
  EXPECT_TRUE(Near(scene.Pixel(200, 400), kAdFace)) << scene.Pixel(200, 400);
  EXPECT_EQ(scene.Where(kBackground).count, 0) << "nothing of the game shows";
  ASSERT_TRUE(scene.OnScreen("TestAdClose"));
  if (const char* shot = std::getenv("KS_ADS_SHOTS")) {
    scene.render->Screenshot(std::string(shot) + "/interstitial.png");
  }
  EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"opened", "impression"}));

  // A click on the ad's body is reported but leaves the ad open, so the close control can still be
  // tapped after it.
  ASSERT_TRUE(scene.TapNamed("TestAdBody"));
  ASSERT_TRUE(scene.TapNamed("TestAdClose"));
  EXPECT_FALSE(scene.sdk->FullScreenShowing());
  EXPECT_EQ(scene.journal.Entries(),
            (std::vector<std::string>{"opened", "impression", "clicked", "closed"}));
  scene.Frames();
  // Every pixel is the game's again, so nothing of the ad is left behind.
  EXPECT_EQ(scene.Where(kBackground).count, 1280 * 800);
  // A shown ad is spent: showing it again only says so.
  ad->OnAdFullScreenContentFailed += [&](ads::AdError e) { scene.journal.Add(e.message); };
  // The failure goes to the event handler attached just above, and the ad does not come up a
  // second time.
  ad->Show();
  scene.Frames();
  EXPECT_EQ(scene.journal.Entries().back(), "The ad has already been shown.");
  EXPECT_FALSE(scene.sdk->FullScreenShowing());
}

TEST(AdScreen, ARewardedAdClosesOnlyAfterItsCountdownWhenTheRewardIsGranted) {
  for (ads::AdFormat format : {ads::AdFormat::Rewarded, ads::AdFormat::RewardedInterstitial}) {
    SCOPED_TRACE(ads::AdFormatName(format));
    AdsScene scene;
    FillEverything(scene);
    // FillEverything gives the rewarded interstitial neither countdown nor reward, so the format
    // under test is configured again with both.
    scene.Configure(std::string(R"({")") + ads::AdFormatName(format) +
                    R"(": {"result": "fill", "countdownSeconds": 2,
                           "reward": {"amount": 7.5, "type": "gems"}}})");
    ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    // The two formats have separate classes, so the ad is kept as their common base. Show with a
    // reward handler is called inside each load handler, where the exact type is known.
    std::shared_ptr<ads::FullScreenAd> held;
    auto onReward = [&](ads::Reward r) {
      // std::to_string(7.5) gives "7.500000"; its first three characters are "7.5".
      scene.journal.Add("reward " + std::to_string(r.amount).substr(0, 3) + " " + r.type);
    };
    if (format == ads::AdFormat::Rewarded) {
      ads::RewardedAd::Load("unit", {}, [&](auto ad, auto) {
        held = ad;
        ad->Show(onReward);
      });
    } else {
      ads::RewardedInterstitialAd::Load("unit", {}, [&](auto ad, auto) {
        held = ad;
        ad->Show(onReward);
      });
    }
    // The ad is loaded and shown from its own handler within these frames. The closed handler can
    // be added afterwards because nothing closes the ad before the tap further down.
    scene.Frames(2);
    ASSERT_TRUE(held);
    held->OnAdFullScreenContentClosed += [&] { scene.journal.Add("closed"); };
    EXPECT_TRUE(scene.OnScreen("TestAdCountdown"));
    // There is no close control to tap during the countdown, so TapNamed reports false.
    EXPECT_FALSE(scene.TapNamed("TestAdClose"));
    scene.Frames(100);  // under 2 s
    EXPECT_TRUE(scene.journal.Entries().empty());
    EXPECT_FALSE(scene.OnScreen("TestAdClose"));
    // 2 + 100 + 25 frames make 127, past the 120 that 2 seconds take. The reward comes when the
    // countdown ends, with the ad still open, and not on closing.
    scene.Frames(25);
    EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"reward 7.5 gems"}));
    EXPECT_FALSE(scene.OnScreen("TestAdCountdown"));
    ASSERT_TRUE(scene.TapNamed("TestAdClose"));
    EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"reward 7.5 gems", "closed"}));
  }
}

// The load itself succeeds; the error arrives only once Show is called, through the failure event
// and without an "opened" before it.
TEST(AdScreen, AnAdThatFailsToOpenSaysSoAndShowsNothing) {
  AdsScene scene;
  scene.Configure(R"({"appOpen": {"result": "fill",
                                  "failToOpen": {"code": 1, "message": "Ad expired."}}})");
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  std::shared_ptr<ads::AppOpenAd> ad;
  ads::AppOpenAd::Load("unit", ads::Orientation::Landscape, {}, [&](auto a, auto) { ad = a; });
  scene.Frames();
  ASSERT_TRUE(ad);
  ad->OnAdFullScreenContentFailed += [&](ads::AdError e) { scene.journal.Add(e.ToString()); };
  ad->OnAdFullScreenContentOpened += [&] { scene.journal.Add("opened"); };
  ad->Show();
  scene.Frames();
  EXPECT_FALSE(scene.sdk->FullScreenShowing());
  EXPECT_EQ(scene.journal.Entries(),
            (std::vector<std::string>{"Code: 1, Message: Ad expired., Domain: com.kickshot.ads"}));
  // An ad that never opened must not leave the game stopped.
  EXPECT_EQ(scene.world.time().timeScale(), 1);
}

// The game's own UI under the ads: a button across the whole top of the screen that notes its
// clicks.
class GameClicks : public engine::Component {
 public:
  // One count shared by every instance and kept for the life of the process, so a test has to set
  // it to 0 before relying on it.
  static int& Count() {
    static int count = 0;
    return count;
  }
  // Makes Click callable by name, which is how the button's binding reaches it.
  static void Reflect(engine::TypeBuilder<GameClicks>& t) {
    t.Operation("Click", &GameClicks::Click);
  }
  void Click() { ++Count(); }
};

TEST(AdScreen, APressOnABannerIsTheBannersAndAnyOtherPressTheGames) {
  // The binding below names the component as "GameClicks", so the type has to be registered under
  // exactly that name.
  kstest::RegisterOnce([](engine::TypeRegistry& r) { r.Register<GameClicks>("GameClicks"); });
  AdsScene scene;
  GameClicks::Count() = 0;
  engine::Object& canvas = scene.world.CreateObject("GameCanvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Object& strip = scene.world.CreateObject("GameStrip", &canvas);
  auto* rect = strip.AddComponent<engine::RectTransform>();
  // Anchored along the whole top edge with the pivot at the top, the strip takes the screen's full
  // width and hangs 200 units down, so it lies under the banner as well as beside it.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 200};
  strip.AddComponent<engine::UiImage>();
  strip.AddComponent<GameClicks>();
  strip.AddComponent<engine::Button>()->onClick.push_back(
      engine::Binding{&strip, "GameClicks", "Click", std::nullopt});

  FillEverything(scene);
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  auto view = ads::BannerView::Create("unit", ads::AdSize::Banner(), ads::AdPosition::Top);
  view->OnAdClicked += [&] { scene.journal.Add("clicked"); };
  view->OnAdFullScreenContentOpened += [&] { scene.journal.Add("opened"); };
  view->OnAdFullScreenContentClosed += [&] { scene.journal.Add("closed"); };
  view->LoadAd({});
  scene.Frames(2);

  struct Case {
    std::string where;
    engine::Vec2 at;  // top-left pixels
    int gameClicks;
    std::vector<std::string> sdkHeard;
  };
  // The banner covers columns 480 to 799 and rows 0 to 49, so x 200 misses it and x 640 hits it.
  // The banner's case must come last: its click opens a page that would cover the strip for any
  // case after it.
  const Case cases[] = {
      {"beside the banner on the game's strip", {200, 25}, 1, {}},
      {"on the banner", {640, 25}, 0, {"clicked", "opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameClicks::Count() = 0;
    scene.journal.Clear();
    // Press and release fall in separate frames, so that who took the press can be checked while
    // the pointer is still down.
    scene.input->PointerDown(c.at.x, c.at.y);
    scene.Frames();
    EXPECT_TRUE(engine::UiSystem::PressTakenByUi(scene.world)) << "neither aims the ball";
    scene.input->PointerUp();
    scene.Frames();
    EXPECT_EQ(GameClicks::Count(), c.gameClicks);
    EXPECT_EQ(scene.journal.Entries(), c.sdkHeard);
  }
  // The banner's click opened the advertiser's page over the game; its close brings it back.
  EXPECT_TRUE(scene.sdk->FullScreenShowing());
  scene.journal.Clear();
  scene.Tap({200, 25});
  EXPECT_EQ(GameClicks::Count(), 0) << "the page covers the game's strip";
  ASSERT_TRUE(scene.TapNamed("TestAdClose"));
  EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(scene.sdk->FullScreenShowing());
}

TEST(AdScreen, TheGameStandsStillUnderAFullScreenAdWithoutHearingOfAPause) {
  struct Case {
    std::string name;
    double scaleBefore;  // the pause page holds the game at 0
  };
  const Case cases[] = {{"in play", 1.0}, {"on the pause page", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene scene;
    FillEverything(scene);
    // The recorder's journal is shared between runs, so entries of an earlier case would otherwise
    // count in this one.
    kstest::HookRecorder::Journal().clear();
    scene.world.CreateObject("Game").AddComponent<kstest::HookRecorder>();
    scene.world.time().SetTimeScale(c.scaleBefore);
    ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    std::shared_ptr<ads::InterstitialAd> ad;
    ads::InterstitialAd::Load("unit", {}, [&](auto a, auto) {
      ad = a;
      ad->Show();
    });
    scene.Frames(2);
    ASSERT_TRUE(scene.sdk->FullScreenShowing());
    // Taken with the ad already up; the 120 frames that follow are two seconds of frames during
    // which game time must not move at all.
    const double gameTime = scene.world.time().time();
    scene.Frames(120);
    EXPECT_EQ(scene.world.time().time(), gameTime);
    EXPECT_EQ(scene.world.time().timeScale(), 0);
    ASSERT_TRUE(scene.TapNamed("TestAdClose"));
    scene.Frames();
    // The ad gives back the scale it found. In the pause page's case that is 0, so closing the ad
    // must not set the game going again.
    EXPECT_EQ(scene.world.time().timeScale(), c.scaleBefore);
    // The game is stopped through the time scale alone, so its components get no pause or resume
    // call.
    EXPECT_TRUE(kstest::HookRecorder::EntriesOf("OnApplicationPause(true)").empty());
    EXPECT_TRUE(kstest::HookRecorder::EntriesOf("OnApplicationPause(false)").empty());
  }
}

TEST(AdScreen, TheAdsSurviveASceneLoadAndLeaveNothingBehindWhenGone) {
  AdsScene scene;
  FillEverything(scene);
  auto view = ads::BannerView::Create("unit", ads::AdSize::Banner(), ads::AdPosition::Top);
  view->LoadAd({});
  scene.Frames(2);
  // Clears the scene's objects as a scene change would, while the view is still held; the banner
  // must stay up without being loaded again.
  scene.world.ClearSceneObjects();
  scene.Frames();
  EXPECT_TRUE(scene.OnScreen("TestBannerTop"));
  view.reset();  // a view the game lets go of leaves the screen
  scene.Frames();
  // Once the last view is gone, the object the ads had in the world is gone too.
  EXPECT_EQ(scene.world.Find("TestAds"), nullptr);
}

}  // namespace
}  // namespace adstest
