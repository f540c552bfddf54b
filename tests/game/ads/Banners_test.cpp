// The banner kinds: a queued show creates and loads the view a frame later, later shows bring
// the same view back, hide keeps its ad, destroy lets it go; each kind's own lines, and whether
// its events wait for the queue; the adaptive banner replaced without a word, and at most one
// collapsible banner on screen.
#include <gtest/gtest.h>

#include <functional>

#include "game/ads/AdmobManager.h"
#include "tests/game/ads/AdsWorld.h"

namespace {

using adstest::Lines;
using game::AdmobManager;
namespace ads = engine::ads;

// Checks the manager's banners from both sides: the lines it logs and the views the simulated SDK
// reports. The top, medium and top right kinds share one table of calls and expected texts, which
// most cases walk with a fresh world for each row; the adaptive and collapsible banners have cases
// of their own. A queued show does nothing until the next frame, when it creates and loads a view
// or shows the one already held. Direct show, hide and destroy write their lines at once, and the
// SDK's view of them is read a frame later.
class BannersTest : public adstest::AdsWorld {
 protected:
  // The flag is set before the manager starts, because a start that finds it true skips the
  // initialisation and the three first loads. Loads() then counts nothing but the banners a case
  // asks for.
  AdmobManager& QuietStart(const nlohmann::json& network = adstest::FillingNetwork()) {
    Sdk(network);
    AdmobManager::_isInitialized = true;
    AdmobManager& manager = StartAds();
    Run(1);
    return manager;
  }
};

// One row of the table. queuedShow may create a view, while directShow works on an existing one
// and creates nothing. held looks at the manager's own pointer, which is checked apart from the
// SDK's list of banners.
struct Kind {
  std::string name;
  std::function<void(AdmobManager&)> queuedShow, directShow, hide, destroy;
  std::function<bool(AdmobManager&)> held;
  ads::AdSize size;
  ads::AdPosition position;
  Lines create;  // the first queued show: create and load
  // loaded and failed are beginnings of lines, completed by the response or the error; the others
  // are whole lines. shown and directShown are kept apart because their wording can differ, as in
  // "medium" and "Medium".
  std::string shown, directShown, hidden, destroyed, loaded, failed;
  // True when the loaded line waits for the queue and so appears in frame 2; false when it closes
  // frame 1, right behind the creation lines.
  bool eventsQueued;
};

// Checked straight after the loaded text, so a line that lacks the response's details fails.
const std::string kResponsePrefix = "{ResponseId: ";

// The texts are matched to the letter, uneven capitals included, and the medium kind shares its
// destroy line with the top one. A change of wording in the manager has to be repeated here.
std::vector<Kind> Kinds() {
  return {
      {"top", [](AdmobManager& m) { m.ShowBanner(); }, [](AdmobManager& m) { m.ShowBannerAd(); },
       [](AdmobManager& m) { m.HideBannerAd(); }, [](AdmobManager& m) { m.DestroyBannerAd(); },
       [](AdmobManager& m) { return m._bannerView != nullptr; }, ads::AdSize::Banner(),
       ads::AdPosition::Top,
       {"Creating banner view.", "Banner view created.", "Loading banner ad."},
       "Showing banner view.", "Showing banner view.", "Hiding banner view.",
       "Destroying banner view.", "Banner view loaded an ad with response : ",
       "Banner view failed to load an ad with error : ", true},
      {"medium", [](AdmobManager& m) { m.ShowMediumBanner(); },
       [](AdmobManager& m) { m.ShowMediumBannerAd(); },
       [](AdmobManager& m) { m.HideMediumBannerAd(); },
       [](AdmobManager& m) { m.DestroyMediumBannerAd(); },
       [](AdmobManager& m) { return m._mediumBannerView != nullptr; },
       ads::AdSize::MediumRectangle(), ads::AdPosition::BottomLeft,
       {"Creating banner view.", "Banner view created.", "Loading medium banner ad."},
       "Showing medium banner view.", "Showing Medium banner view.", "Hiding medium banner view.",
       "Destroying banner view.", "Medium Banner view loaded an ad with response : ",
       "Medium Banner view failed to load an ad with error : ", false},
      {"top right", [](AdmobManager& m) { m.ShowTopRightBanner(); },
       [](AdmobManager& m) { m.ShowTopRightBannerAd(); },
       [](AdmobManager& m) { m.HideTopRightBannerAd(); },
       [](AdmobManager& m) { m.DestroyTopRightBannerAd(); },
       [](AdmobManager& m) { return m._topRightBannerView != nullptr; }, ads::AdSize::Banner(),
       ads::AdPosition::TopRight,
       {"Creating banner view.", "top right Banner view created.", "Loading top right banner ad."},
       "Showing topRight banner view.", "Showing top right banner view.",
       "Hiding top right banner view.", "Destroying top right view.",
       "top right Banner view loaded an ad with response : ",
       "top right Banner view failed to load an ad with error : ", true},
  };
}

// Three stages, each with its own Mark: the first show creates and loads, a show after a hide
// brings the same view back, and a destroy drops it.
TEST_F(BannersTest, QueuedShowCreatesAndLoadsAFrameLaterThenShowsTheSameViewAgain) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    AdmobManager& m = QuietStart();
    Mark();
    k.queuedShow(m);
    EXPECT_TRUE(Since().empty());
    Run(3);
    // Created and loaded, no show line; the network answers at once, and the loaded line comes
    // where the SDK raises it, or from the queue a frame after.
    Lines created = InFrame(1);
    // The medium banner has three creation lines plus its loaded line, four in frame 1. The top
    // banner has three there, and its loaded line is the first of frame 2.
    ASSERT_EQ(created.size(), k.create.size() + (k.eventsQueued ? 0 : 1));
    const std::string loaded = k.eventsQueued ? InFrame(2).at(0) : created.back();
    // Cuts off the loaded line that the medium kind has at the end, so the same comparison serves
    // every row.
    created.resize(k.create.size());
    EXPECT_EQ(created, k.create);
    EXPECT_EQ(loaded.rfind(k.loaded + kResponsePrefix, 0), 0u) << loaded;
    // The first queued show writes no show line, because the new view appears by itself once its
    // ad is in.
    EXPECT_EQ(LogCount(k.shown), 0);
    ASSERT_EQ(sdk_->Banners().size(), 1u);
    const ads::AdsSystem::BannerReport view = sdk_->Banners()[0];
    EXPECT_EQ(view.size, k.size);
    EXPECT_EQ(view.position, k.position);
    EXPECT_EQ(view.adUnitId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_TRUE(view.loaded && view.visible) << "a new view shows itself once loaded";

    Mark();
    k.hide(m);
    EXPECT_EQ(InFrame(0), Lines{k.hidden});
    Run(1);
    EXPECT_EQ(sdk_->BannersShowing(), 0);
    Mark();
    k.queuedShow(m);
    EXPECT_TRUE(Since().empty());
    Run(1);
    EXPECT_EQ(InFrame(1), Lines{k.shown});
    EXPECT_EQ(sdk_->BannersShowing(), 1) << "the same ad, no new load";
    // Still the single load of the first show: hiding did not cost the view its ad.
    EXPECT_EQ(sdk_->Loads().size(), 1u);

    Mark();
    k.destroy(m);
    EXPECT_EQ(InFrame(0), Lines{k.destroyed});
    // The manager lets go of the view within the call; the SDK's own list is checked after one
    // more frame.
    EXPECT_FALSE(k.held(m));
    Run(1);
    EXPECT_EQ(sdk_->BannersShowing(), 0);
    EXPECT_TRUE(sdk_->Banners().empty());
  }
}

// Two frames are run after the calls so that a creation put on the queue would show up too.
TEST_F(BannersTest, WithoutAViewOnlyTheTopBannersDirectShowWritesAndNothingIsCreated) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    AdmobManager& m = QuietStart();
    Mark();
    k.hide(m);
    k.destroy(m);
    k.directShow(m);
    Run(2);
    EXPECT_EQ(Since(), k.name == "top" ? Lines{"Showing banner view."} : Lines{});
    EXPECT_TRUE(sdk_->Banners().empty());
  }
}

TEST_F(BannersTest, DirectShowOfAHeldViewWritesItsLineAndShows) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    AdmobManager& m = QuietStart();
    k.queuedShow(m);
    Run(3);
    k.hide(m);
    Mark();
    k.directShow(m);
    // The top banner's direct show writes its line once before it looks for a view, as the case
    // without a view shows, and again when it has one. The other kinds write theirs just when a
    // view is held.
    const Lines twice = {k.directShown, k.directShown};
    EXPECT_EQ(InFrame(0), k.name == "top" ? twice : Lines{k.directShown});
    Run(1);
    EXPECT_EQ(sdk_->BannersShowing(), 1);
  }
}

TEST_F(BannersTest, AFailedLoadIsAnErrorAndLeavesTheViewEmpty) {
  nlohmann::json network = adstest::FillingNetwork();
  // Replaces the whole banner entry, its zero latency included. The case therefore looks at the
  // lines of all four frames together and not at the frame of the failure.
  network["banner"] = {{"result", "error"}, {"error", {{"code", 2}, {"message", "Timeout."}}}};
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    AdmobManager& m = QuietStart(network);
    Mark();
    k.queuedShow(m);
    Run(4);
    const Lines lines = Since();
    // The creation lines and one failure line, four in all, whether or not the kind's events go
    // through the queue.
    ASSERT_EQ(lines.size(), k.create.size() + 1);
    const std::string failure = lines.back();
    EXPECT_EQ(failure.rfind(k.failed, 0), 0u) << failure;
    EXPECT_NE(failure.find("Timeout."), std::string::npos);
    EXPECT_EQ(LevelOf(failure), engine::LogLevel::Error);
    // A failed load does not clear the manager's pointer, so the view remains held until a
    // destroy.
    EXPECT_TRUE(k.held(m)) << "the view stays, empty";
    EXPECT_EQ(sdk_->Loads().size(), 1u) << "nothing retries";
  }
}

// Walks each kind through a paid event, an impression, a click and the opening and closing of the
// page behind it. The tap name carries the view's position, so it changes if the kind is moved on
// screen.
TEST_F(BannersTest, BannerEventsWriteTheirKindsLines) {
  nlohmann::json network = adstest::FillingNetwork();
  // Added to the filling entry, which still answers with an ad. The lines give the value in micros
  // as it came: 1200, not the 0.0012 dollars it is worth.
  network["banner"]["paid"] = {{"valueMicros", 1200}, {"currency", "USD"}};
  struct Case {
    std::string kind, tapName;
    std::function<void(AdmobManager&)> show;
    Lines lines;
  };
  // The closing line of the top right kind says "Banner view" where its other four say "view"; the
  // texts are compared exactly.
  const std::vector<Case> cases = {
      {"top", "TestBannerTop", [](AdmobManager& m) { m.ShowBanner(); },
       {"Banner view paid 1200 USD.", "Banner view recorded an impression.",
        "Banner view was clicked.", "Banner view full screen content opened.",
        "Banner view full screen content closed."}},
      {"medium", "TestBannerBottomLeft", [](AdmobManager& m) { m.ShowMediumBanner(); },
       {"Medium Banner view paid 1200 USD.", "Medium Banner view recorded an impression.",
        "Medium Banner view was clicked.", "Medium Banner view full screen content opened.",
        "Medium Banner view full screen content closed."}},
      {"top right", "TestBannerTopRight", [](AdmobManager& m) { m.ShowTopRightBanner(); },
       {"top right view paid 1200 USD.", "top right view recorded an impression.",
        "top right view was clicked.", "top right view full screen content opened.",
        "top right Banner view full screen content closed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TearDown();
    SetUp();
    AdmobManager& m = QuietStart(network);
    c.show(m);
    Run(4);
    // The tap on the banner brings the click and opens the page. Without the second tap, on the
    // close control, the last expected line would not be written.
    ASSERT_TRUE(Tap(c.tapName));
    Run(2);
    ASSERT_TRUE(Tap("TestAdClose")) << "the advertiser's page";
    Run(2);
    for (const std::string& line : c.lines) EXPECT_EQ(LogCount(line), 1) << line;
  }
}

TEST_F(BannersTest, ASecondAdaptiveBannerReplacesTheFirstWithoutAWord) {
  AdmobManager& m = QuietStart();
  m.RequestAdaptiveBanner();
  Run(2);
  // Set after the first banner has loaded, so the one line expected below is the second banner's.
  Mark();
  m.RequestAdaptiveBanner();
  EXPECT_TRUE(InFrame(0).empty()) << "neither a destroy nor a load line";
  Run(2);
  ASSERT_EQ(sdk_->Banners().size(), 1u);
  EXPECT_TRUE(sdk_->Banners()[0].size.adaptive);
  EXPECT_EQ(sdk_->Banners()[0].position, ads::AdPosition::Top);
  ASSERT_EQ(Since().size(), 1u);
  EXPECT_EQ(Since()[0].rfind("adaptive Banner view loaded an ad with response : ", 0), 0u);
  Mark();
  m.HideAdaptiveBanner();
  m.DestroyAdaptiveBanner();
  // The space in front of "Destroying" is part of the logged text.
  EXPECT_EQ(Since(), (Lines{"Hiding adaptive banner view.", " Destroying adaptive banner view."}));
  Run(1);
  EXPECT_TRUE(sdk_->Banners().empty());
}

TEST_F(BannersTest, OnlyOneCollapsibleBannerIsEverOnScreen) {
  AdmobManager& m = QuietStart();
  Mark();
  m.LoadCollapsiveBannerAd();
  Run(2);
  // Asks again while the first banner is up. One banner with two loads at the end means a new view
  // took its place; showing the old one again would leave a single load.
  m.LoadCollapsiveBannerAd();
  Run(2);
  EXPECT_TRUE(Since().empty()) << "the collapsible banner writes nothing";
  ASSERT_EQ(sdk_->Banners().size(), 1u) << "the second took the first one's place";
  const ads::AdsSystem::BannerReport view = sdk_->Banners()[0];
  EXPECT_EQ(view.position, ads::AdPosition::Bottom);
  EXPECT_EQ(view.size, ads::AdSize::Banner());
  // The whole map is compared, so an additional extra fails as well. The value names the same edge
  // as the position checked above.
  EXPECT_EQ(view.lastRequest.extras, (std::map<std::string, std::string>{{"collapsible", "bottom"}}));
  EXPECT_EQ(sdk_->BannersShowing(), 1);
  EXPECT_EQ(sdk_->Loads().size(), 2u);
}

// The unit id is chosen when a view is created. Hiding and showing reuses the view and its test
// unit even after test ads are switched off; a destroy followed by a show creates a view with the
// live id.
TEST_F(BannersTest, AViewKeepsTheUnitItWasCreatedWithUntilItIsDestroyed) {
  AdmobManager& m = QuietStart();
  // Set while test ads are still on, so the first view must ignore it and take the test unit.
  facade_->adMobMediumBannerId = "ca-app-pub-kickshot/medium-live";
  m.ShowMediumBanner();
  Run(2);
  facade_->useTestAds = false;
  m.HideMediumBannerAd();
  m.ShowMediumBanner();
  Run(2);
  ASSERT_EQ(sdk_->Banners().size(), 1u);
  EXPECT_EQ(sdk_->Banners()[0].adUnitId, "ca-app-pub-3940256099942544/6300978111");
  m.DestroyMediumBannerAd();
  m.ShowMediumBanner();
  Run(2);
  ASSERT_EQ(sdk_->Banners().size(), 1u);
  EXPECT_EQ(sdk_->Banners()[0].adUnitId, "ca-app-pub-kickshot/medium-live");
}

}  // namespace
