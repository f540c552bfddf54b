// The ad facade: every request reaches the manager when one is present and is dropped when not;
// the unit identifier of each format comes from the set the switch selects; the facade outlives
// scene loads and asks for the app-open ad when the game comes back.
#include "game/ads/AdController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/CallBacksController.h"
#include "tests/support/WorldTest.h"

namespace {

using game::AdController;
using game::AdFormat;
using game::AdmobManager;
using Requests = std::vector<std::string>;

// Writes each request it gets into the log, so one list shows requests and log lines in order.
class LoggingManager : public AdmobManager {
 public:
  // These overrides do nothing but log, and none calls the base version. Each logs the manager's
  // own name for the operation, which may differ from the facade's, so the log shows where a
  // request arrived and not how it was asked for.
  void LoadInterstitialAd() override { Note("LoadInterstitialAd"); }
  void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
  void LoadRewardAd() override { Note("LoadRewardAd"); }
  void ShowRewardAd() override { Note("ShowRewardAd"); }
  void LoadRewardedInterstitialAd() override { Note("LoadRewardedInterstitialAd"); }
  void ShowRewardedInterstitialAd() override { Note("ShowRewardedInterstitialAd"); }
  void LoadAppOpenAd() override { Note("LoadAppOpenAd"); }
  void ShowAppOpenAd() override { Note("ShowAppOpenAd"); }
  void LoadBannerAd() override { Note("LoadBannerAd"); }
  void ShowBanner() override { Note("ShowBanner"); }
  void HideBannerAd() override { Note("HideBannerAd"); }
  void DestroyBannerAd() override { Note("DestroyBannerAd"); }
  void LoadMediumBannerAd() override { Note("LoadMediumBannerAd"); }
  void ShowMediumBanner() override { Note("ShowMediumBanner"); }
  void HideMediumBannerAd() override { Note("HideMediumBannerAd"); }
  void DestroyMediumBannerAd() override { Note("DestroyMediumBannerAd"); }
  void ShowTopRightBanner() override { Note("ShowTopRightBanner"); }
  void HideTopRightBannerAd() override { Note("HideTopRightBannerAd"); }
  void RequestAdaptiveBanner() override { Note("RequestAdaptiveBanner"); }
  void HideAdaptiveBanner() override { Note("HideAdaptiveBanner"); }
  void DestroyAdaptiveBanner() override { Note("DestroyAdaptiveBanner"); }
  void LoadCollapsiveBannerAd() override { Note("LoadCollapsiveBannerAd"); }

 private:
  // The prefix sets requests apart from lines the facade logs itself.
  void Note(const char* request) { engine::Log::Info(std::string("manager ") + request); }
};

// Returns the captured lines of all levels, whichever class wrote them. Tests clear the capture
// just before the step they check, so that lines from setting up don't count.
Requests LogLines() {
  Requests lines;
  for (const engine::LogEntry& e : engine::Log::Captured()) lines.push_back(e.text);
  return lines;
}

// Starts each test with a facade and no manager; tests that want one call AddManager.
class AdControllerTest : public kstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The ad types are registered before the facade is created, since Call later looks its
    // operations up through the type's reflection data.
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterAdsTypes(types); });
    engine::Object& ads = world().CreateObject("AdController");
    facade_ = ads.AddComponent<AdController>();
    world().RunPendingStarts();
  }

  // A manager in the scene that holds the facade, started as the scene starts it.
  LoggingManager& AddManager() {
    // Each call makes a further manager on an object of its own and leaves earlier ones alive. The
    // newest becomes AdmobManager::instance.
    auto* manager = world().CreateObject("AdmobManager").AddComponent<LoggingManager>();
    world().RunPendingStarts();
    return *manager;
  }

  // The facade operation as a scene control reaches it: by name.
  void Call(const std::string& operation, int argument = 0) {
    const engine::OperationInfo* op = facade_->type()->FindOperation(operation);
    // A failed assertion leaves just this helper, not the calling test, so the name is printed to
    // show which operation was not found.
    ASSERT_NE(op, nullptr) << operation;
    // The argument is handed over for operations that take none as well, so one loop can call the
    // whole table.
    op->call(*facade_, argument);
  }

  // Owned by its object in the world. It stays valid across ClearSceneObjects because the facade
  // survives that call.
  AdController* facade_ = nullptr;
};

// One facade operation and the manager operation it must end in.
struct Forwarding {
  std::string facade;
  std::string manager;
};
// Names are matched letter by letter: the first column against the registered operations, the
// second against what LoggingManager logs. Spellings such as LoadRewardlAd and
// LoadCollapsiveBannerAd therefore have to stay in step with the code. Each manager operation that
// LoggingManager overrides appears once, and an operation added there needs a row here.
const std::vector<Forwarding> kForwarding = {
    {"LoadInterstitialAd", "LoadInterstitialAd"},
    {"ShowInterstitialAd", "ShowInterstitialAd"},
    {"LoadRewardlAd", "LoadRewardAd"},
    {"ShowRewardAd", "ShowRewardAd"},
    {"LoadRewardedInterstitialAd", "LoadRewardedInterstitialAd"},
    {"ShowRewardedInterstitialAd", "ShowRewardedInterstitialAd"},
    {"RequestAppOpen", "LoadAppOpenAd"},
    {"ShowAppOpen", "ShowAppOpenAd"},
    {"LoadBannerAd", "LoadBannerAd"},
    {"ShowBannerAd", "ShowBanner"},
    {"HideBannerAd", "HideBannerAd"},
    {"DestroyBannerAd", "DestroyBannerAd"},
    {"LoadMediumBannerAd", "LoadMediumBannerAd"},
    {"ShowMediumBannerAd", "ShowMediumBanner"},
    {"HideMediumBannerAd", "HideMediumBannerAd"},
    {"DestroyMediumBannerAd", "DestroyMediumBannerAd"},
    {"ShowTopRightBannerAd", "ShowTopRightBanner"},
    {"HideTopRightBannerAd", "HideTopRightBannerAd"},
    {"LoadAdaptiveBannerAd", "RequestAdaptiveBanner"},
    {"HideAdaptiveBannerAd", "HideAdaptiveBanner"},
    {"DestroyAdaptiveBannerAd", "DestroyAdaptiveBanner"},
    {"LoadCollapsibleBannerAd", "LoadCollapsiveBannerAd"},
};

TEST_F(AdControllerTest, EachRequestReachesExactlyOneManagerOperation) {
  AddManager();
  for (const Forwarding& f : kForwarding) {
    SCOPED_TRACE(f.facade);
    // Cleared for each row, so the comparison covers the complete log of one call: a second
    // request or an extra line fails as surely as a missing one.
    engine::Log::ClearCapture();
    Call(f.facade);
    EXPECT_EQ(LogLines(), Requests{"manager " + f.manager});
  }
}

TEST_F(AdControllerTest, RequestsWithoutAManagerAreDroppedSilently) {
  struct Case {
    std::string what;
    std::function<void(engine::World&)> prepare;
  };
  // The cases run in this order in one world. The second leaves its manager marked for destruction
  // but not yet flushed, a state in which it must already count as absent. The third flushes,
  // after which the objects are really gone.
  const std::vector<Case> cases = {
      {"no manager ever", [](engine::World&) {}},
      {"manager being destroyed", [this](engine::World& w) { w.Destroy(AddManager().object()); }},
      {"manager gone",
       [this](engine::World& w) {
         w.Destroy(AddManager().object());
         w.FlushDestroyed();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Preparing comes before the clear, so lines logged while a manager is made or destroyed are
    // not taken for requests.
    c.prepare(world());
    engine::Log::ClearCapture();
    // The 3 reaches the operations that carry a reward type, and the facade stores it even though
    // no manager hears the request.
    for (const Forwarding& f : kForwarding) Call(f.facade, 3);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(facade_->rewardType, 3) << "the reward type is kept all the same";
    // Reset so that the next case can't pass on the value left by this one.
    facade_->rewardType = 0;
  }
  // A dropped request is not kept for a manager that comes later.
  AddManager();
  // A few frames give a request that had been queued the chance to arrive. The capture has not
  // been cleared since the calls, so a line logged as the manager started would show too.
  Frames(3);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(AdControllerTest, ALaterManagerTakesTheRequests) {
  AddManager().object().name = "first";
  LoggingManager& second = AddManager();
  // Both managers log the same text, so the log alone can't tell them apart. This check says which
  // one is asked, and the single line below shows that the other was not asked as well.
  EXPECT_EQ(AdmobManager::instance.Get(), &second);
  engine::Log::ClearCapture();
  facade_->ShowBannerAd();
  EXPECT_EQ(LogLines(), Requests{"manager ShowBanner"});
}

TEST_F(AdControllerTest, ComingBackAsksForTheAppOpenAdBeforeLogging) {
  AddManager();
  engine::Log::ClearCapture();
  world().SetApplicationPaused(true);
  // Going to the background logs a line and asks for no ad.
  EXPECT_EQ(LogLines(), Requests{"On Application Pause True"});
  engine::Log::ClearCapture();
  world().SetApplicationPaused(false);
  // The list is compared in order, so logging before asking would fail. The outer parentheses keep
  // the macro from taking the comma inside the braces as the end of an argument.
  EXPECT_EQ(LogLines(), (Requests{"manager ShowAppOpenAd", "On Application Pause False"}));
}

TEST_F(AdControllerTest, UnitIdComesFromTheSelectedSetAtTheMomentItIsRead) {
  // Pointers to members name the live and the test field of a format, so one loop can read and
  // write the pairs on the facade.
  struct Case {
    AdFormat format;
    std::string AdController::*live;
    std::string AdController::*test;
    std::string unit;  // out of the box both sets hold the format's public test unit
  };
  const std::string pub = "ca-app-pub-3940256099942544/";
  const std::vector<Case> cases = {
      {AdFormat::AppOpen, &AdController::appOpenId, &AdController::appOpenTestId,
       pub + "3419835294"},
      {AdFormat::Interstitial, &AdController::adMobInterstitialId,
       &AdController::adMobInterstitialTestId, pub + "1033173712"},
      {AdFormat::RewardedInterstitial, &AdController::adMobRewardedInterstitialId,
       &AdController::adMobRewardedInterstitialTestId, pub + "5354046379"},
      {AdFormat::Rewarded, &AdController::adMobRewardId, &AdController::adMobRewardTestId,
       pub + "5224354917"},
      {AdFormat::Banner, &AdController::adMobBannerId, &AdController::adMobBannerTestId,
       pub + "6300978111"},
      {AdFormat::MediumBanner, &AdController::adMobMediumBannerId,
       &AdController::adMobMediumBannerTestId, pub + "6300978111"},
      {AdFormat::AdaptiveBanner, &AdController::adMobAdaptiveBannerId,
       &AdController::adMobAdaptiveBannerTestId, pub + "6300978111"},
      {AdFormat::TopRightBanner, &AdController::adMobTopRightBannerId,
       &AdController::adMobTopRightBannerTestId, pub + "6300978111"},
      {AdFormat::CollapsibleBanner, &AdController::adMobCollapsibleBannerId,
       &AdController::adMobCollapsibleBannerTestId, pub + "6300978111"},
      {AdFormat::Native, &AdController::nativeAdId, &AdController::nativeAdTestId,
       pub + "2247696110"},
  };
  AdController& ads = *facade_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // With the defaults still in place, the live and the test field must hold the same unit.
    EXPECT_EQ(ads.*c.live, c.unit);
    EXPECT_EQ(ads.*c.test, c.unit);
  }
  // Several formats share a unit out of the box; one of its own for each field shows that
  // every format reads its own pair and no other.
  for (size_t i = 0; i < cases.size(); ++i) {
    // The index makes the values unique: Banner gets "live 4" and MediumBanner "live 5", although
    // both began with the same unit.
    ads.*cases[i].live = "live " + std::to_string(i);
    ads.*cases[i].test = "test " + std::to_string(i);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].unit + " #" + std::to_string(i));
    // The switch is flipped between two reads on the same facade, so an identifier chosen once and
    // remembered would fail the second check.
    ads.useTestAds = true;
    EXPECT_EQ(ads.UnitId(cases[i].format), "test " + std::to_string(i));
    ads.useTestAds = false;
    EXPECT_EQ(ads.UnitId(cases[i].format), "live " + std::to_string(i));
  }
}

TEST_F(AdControllerTest, FacadeOutlivesSceneLoadsAndTheRewardReceiverDoesNot) {
  engine::Object& receiver = world().CreateObject("CallBacksController");
  receiver.AddComponent<game::CallBacksController>();
  world().RunPendingStarts();
  EXPECT_EQ(AdController::instance.Get(), facade_);
  // Confirms that the receiver had registered itself; without this, the null after clearing would
  // prove nothing.
  EXPECT_NE(game::CallBacksController::instance.Get(), nullptr);

  // Clears the scene's objects as a scene load does. The facade has to be exempt, while the
  // receiver goes and its instance then reads as null.
  world().ClearSceneObjects();
  EXPECT_EQ(AdController::Present(), facade_);
  EXPECT_EQ(game::CallBacksController::instance.Get(), nullptr);
}

}  // namespace
