// What a load hands back for each format and each answer of the network, and when it comes.
#include <gtest/gtest.h>

#include "AdsScene.h"

namespace adstest {
namespace {

using ads::AdFormat;

// Banners are left out because they load through a BannerView with events of its own, not through
// a load handler; a separate test below covers them.
const AdFormat kFullScreen[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                AdFormat::RewardedInterstitial, AdFormat::AppOpen};

// Loads one ad of a full-screen format; the handler notes what it got and keeps the ad.
struct Loader {
  // A reference, so the journal must outlive the loader. The handlers capture the loader itself,
  // which therefore has to stay in place until its answers have come.
  Journal& journal;
  // Held through the base class so that one field serves the four formats. A later ad replaces it,
  // while an answer without an ad leaves the earlier one in place.
  std::shared_ptr<ads::FullScreenAd> held;
  int calls = 0;

  // Each format's Load wants a handler typed for its own ad class; the template makes one that
  // notes the answer in the same way for all of them.
  template <class Ad>
  ads::LoadHandler<Ad> Handler() {
    return [this](std::shared_ptr<Ad> ad, std::optional<ads::LoadAdError> error) {
      ++calls;
      if (ad) held = ad;
      // The ad is looked at first, then the error. "neither" stands for a handler called with both
      // empty, which is what the network's "nothing" answer gives.
      journal.Add(ad ? "ad" : error ? "error " + error->ToString() : "neither");
    };
  }
  void Load(AdFormat format, const std::string& unit = "unit") {
    ads::AdRequest empty;
    switch (format) {
      case AdFormat::Interstitial:
        ads::InterstitialAd::Load(unit, empty, Handler<ads::InterstitialAd>());
        break;
      case AdFormat::Rewarded:
        ads::RewardedAd::Load(unit, empty, Handler<ads::RewardedAd>());
        break;
      case AdFormat::RewardedInterstitial:
        ads::RewardedInterstitialAd::Load(unit, empty, Handler<ads::RewardedInterstitialAd>());
        break;
      case AdFormat::AppOpen:
        ads::AppOpenAd::Load(unit, ads::Orientation::Landscape, empty, Handler<ads::AppOpenAd>());
        break;
      // Nothing is loaded for a banner, so the handler would not be called.
      case AdFormat::Banner:
        break;
    }
  }
};

// Four formats times four answers make 16 runs, each in a fresh scene so that neither the journal
// nor the configuration carries over.
TEST(AdLoad, EveryFullScreenFormatHandsBackWhatTheNetworkAnswers) {
  struct Case {
    std::string answer;
    std::string heard;  // what the handler got
    bool showable;
  };
  const Case cases[] = {
      {R"("fill")", "ad", true},
      {R"("noFill")", "error Code: 3, Message: No fill., Domain: com.kickshot.ads", false},
      {R"({"error": {"code": 2, "message": "Network error."}})",
       "error Code: 2, Message: Network error., Domain: com.kickshot.ads", false},
      {R"("nothing")", "neither", false},
  };
  for (AdFormat format : kFullScreen) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ads::AdFormatName(format)) + " answered " + c.answer);
      AdsScene scene;
      // The format's name doubles as its configuration key, giving for example {"interstitial":
      // {"result": "fill"}}.
      scene.Configure(std::string(R"({")") + ads::AdFormatName(format) + R"(": {"result": )" +
                      c.answer + "}}");
      Loader loader{scene.journal};
      loader.Load(format);
      scene.Frames(3);
      // Stops the test before the journal's first entry is read, and also catches a handler called
      // twice.
      ASSERT_EQ(loader.calls, 1);
      std::string heard = scene.journal.Entries().at(0);
      // A refusal carries the network's response after the error itself.
      EXPECT_EQ(heard.substr(0, c.heard.size()), c.heard);
      if (c.heard.starts_with("error")) {
        EXPECT_NE(heard.find("ResponseInfo: {ResponseId: sim-"), std::string::npos) << heard;
      }
      ASSERT_EQ(loader.held != nullptr, c.showable);
      if (loader.held) {
        EXPECT_TRUE(loader.held->CanShowAd());
        EXPECT_EQ(loader.held->format(), format);
        EXPECT_EQ(loader.held->adUnitId(), "unit");
        ASSERT_TRUE(loader.held->GetResponseInfo());
        // Only the start of the id is compared; what follows the format's name is left open.
        EXPECT_TRUE(loader.held->GetResponseInfo()->responseId.starts_with(
            std::string("sim-") + ads::AdFormatName(format)));
      }
    }
  }
}

TEST(AdLoad, ABannerViewHearsWhetherItsAdLoaded) {
  struct Case {
    std::string answer;
    std::string heard;
    bool loaded;
  };
  const Case cases[] = {
      {R"("fill")", "loaded", true},
      {R"("noFill")", "failed Code: 3, Message: No fill.", false},
      {R"({"error": {"code": 0, "message": "Internal error."}})",
       "failed Code: 0, Message: Internal error.", false},
      {R"("nothing")", "", false},
  };
  // The handlers are attached before LoadAd, so no answer can come ahead of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    AdsScene scene;
    scene.Configure(R"({"banner": {"result": )" + c.answer + "}}");
    auto view = ads::BannerView::Create("unit", ads::AdSize::Banner(), ads::AdPosition::Top);
    view->OnBannerAdLoaded += [&] {
      scene.journal.Add("loaded");
      EXPECT_TRUE(view->GetResponseInfo()) << "the response is there when the handler asks";
    };
    view->OnBannerAdLoadFailed +=
        [&](ads::LoadAdError e) { scene.journal.Add("failed " + e.ToString()); };
    view->LoadAd({});
    scene.Frames(2);
    auto heard = scene.journal.Entries();
    // With the answer "nothing" neither event is raised, unlike the full-screen formats, whose
    // handler is still called.
    if (c.heard.empty()) {
      EXPECT_TRUE(heard.empty());
    } else {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].substr(0, c.heard.size()), c.heard);
    }
    // A loaded banner is on the screen without any call to Show.
    EXPECT_EQ(scene.sdk->BannersShowing(), c.loaded ? 1 : 0);
  }
}

TEST(AdLoad, ALatencyCountsWholeFramesOfTheFixedFrameTime) {
  // 1/60 s frames: 16.67 ms each, a part of a frame counting as a whole one.
  struct Case {
    int latencyMs;
    uint64_t frames;
  };
  // The frames are latency × 60 / 1000, rounded up: 16 ms is 0.96 and gives 1, 17 ms is 1.02 and
  // gives 2. 100 and 1000 ms come out at exactly 6 and 60 and must not gain a frame, while 1001 ms
  // is 60.06 and gives 61.
  const Case cases[] = {{0, 0}, {16, 1}, {17, 2}, {100, 6}, {1000, 60}, {1001, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latencyMs);
    AdsScene scene;
    scene.Configure(R"({"interstitial": {"result": "fill", "latencyMs": )" +
                    std::to_string(c.latencyMs) + "}}");
    scene.Frames(2);
    // Asked from the main-thread queue, which runs at the SDK's point of frame 3.
    uint64_t askedIn = 0, answeredIn = 0;
    ads::MainThreadDispatcher::Enqueue([&] {
      askedIn = scene.frame();
      // With no latency the answer comes in the very frame that asked, so both numbers are then 3.
      ads::InterstitialAd::Load("unit", {}, [&](auto, auto) { answeredIn = scene.frame(); });
    });
    // The longest case asks in frame 3 and is answered in frame 64, well within the 72 frames run
    // in all.
    scene.Frames(70);
    EXPECT_EQ(askedIn, 3u);
    // The numbers are unsigned: had no answer come, 0 - 3 would wrap to a huge value and fail,
    // even in the case that expects 0.
    EXPECT_EQ(answeredIn - askedIn, c.frames);
  }
}

TEST(AdLoad, AListOfAnswersIsUsedOnePerLoadAndItsLastRepeats) {
  AdsScene scene;
  scene.Configure(R"({"rewarded": {"result": ["noFill", "nothing", "fill"]}})");
  Loader loader{scene.journal};
  // The fourth load goes one past the list's three answers and gets "fill" again. Running a frame
  // after each load lets its answer arrive before the next is asked.
  for (int i = 0; i < 4; ++i) {
    loader.Load(AdFormat::Rewarded);
    scene.Frames();
  }
  ASSERT_EQ(scene.journal.Entries().size(), 4u);
  EXPECT_TRUE(scene.journal.Entries()[0].starts_with("error Code: 3"));
  EXPECT_EQ(scene.journal.Entries()[1], "neither");
  EXPECT_EQ(scene.journal.Entries()[2], "ad");
  EXPECT_EQ(scene.journal.Entries()[3], "ad");
}

// The test devices are set between the two loads, so the first record must stay without them and
// only the second carry them. No frame is run: loads are recorded when asked.
TEST(AdLoad, TheNetworkSeesEachRequestWithTheTestDevicesThenInForce) {
  AdsScene scene;
  auto first =
      ads::BannerView::Create("banner-unit", ads::AdSize::Banner(), ads::AdPosition::Bottom);
  first->LoadAd(ads::AdRequest{}.AddExtra("collapsible", "bottom"));
  ads::MobileAds::SetRequestConfiguration({{"device-a", "device-b"}});
  Loader loader{scene.journal};
  loader.Load(AdFormat::AppOpen, "app-open-unit");

  auto loads = scene.sdk->Loads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].format, AdFormat::Banner);
  EXPECT_EQ(loads[0].adUnitId, "banner-unit");
  EXPECT_EQ(loads[0].request.extras.at("collapsible"), "bottom");
  EXPECT_TRUE(loads[0].testDeviceIds.empty());
  EXPECT_EQ(loads[1].format, AdFormat::AppOpen);
  EXPECT_EQ(loads[1].adUnitId, "app-open-unit");
  EXPECT_TRUE(loads[1].request.extras.empty());
  EXPECT_EQ(loads[1].testDeviceIds, (std::vector<std::string>{"device-a", "device-b"}));
}

TEST(AdLoad, ADestroyedAdCannotBeShownAndAnAnswerForADestroyedViewIsDropped) {
  AdsScene scene;
  scene.Configure(R"({"interstitial": {"result": "fill"},
                      "banner": {"result": "fill", "latencyMs": 100}})");
  Loader loader{scene.journal};
  loader.Load(AdFormat::Interstitial);
  scene.Frames();
  ASSERT_TRUE(loader.held && loader.held->CanShowAd());
  // The loader still holds the pointer, so the object lives on and can be asked; it just no longer
  // counts as showable.
  loader.held->Destroy();
  EXPECT_FALSE(loader.held->CanShowAd());

  auto view = ads::BannerView::Create("unit", ads::AdSize::Banner(), ads::AdPosition::Top);
  view->OnBannerAdLoaded += [&] { scene.journal.Add("banner loaded"); };
  view->LoadAd({});
  // Destroyed while the answer is still 6 frames away. The 10 frames below pass that point, and
  // the journal must still hold only the interstitial's "ad".
  view->Destroy();
  scene.Frames(10);
  EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"ad"}));
  EXPECT_EQ(scene.sdk->BannersShowing(), 0);
}

}  // namespace
}  // namespace adstest
