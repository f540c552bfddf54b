// The ad manager's start-up: the SDK initialised once per process, its adapters logged, the test
// devices in force for the first three loads one frame after completion, the consent request
// side by side with initialisation, the privacy options, and the privacy button.
#include "game/ads/AdmobManager.h"

#include <gtest/gtest.h>

#include "engine/adsdk/Consent.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/ui/Button.h"
#include "game/ads/ShowConsentForm.h"
#include "tests/game/ads/AdsWorld.h"

namespace {

using adstest::Lines;
using engine::LogLevel;
using game::AdmobManager;
namespace ads = engine::ads;

// Drives the ad manager's start-up against a scripted network and reads the outcome from the log,
// from what the SDK recorded and from the manager's static state. A case puts the SDK on the world
// before it starts the manager, then steps frames and checks which line fell in which frame after
// the last Mark. The static _isInitialized links the cases that start two managers: empty lets a
// start initialise, false means the answer is still awaited, true makes a later manager skip both
// the initialisation and the first loads. Consent runs beside this and does not gate the loads.
const std::string kAppOpenUnit = "ca-app-pub-3940256099942544/3419835294";
// Five lines for three loads, because the app-open load writes its unit id first. The list reads
// kAppOpenUnit while it is being built, so it has to stay below that constant.
const Lines kFirstLoads = {"Mobile Ads SDK initialization finished. Requesting ads.",
                           "Loading interstitial ad.", "Loading rewarded ad.",
                           "app open id " + kAppOpenUnit, "Loading app open ad."};

class AdmobManagerTest : public adstest::AdsWorld {};

// Zebra is listed before Alpha on purpose: a manager that sorted the adapters by name would log
// them the other way round and fail the case.
nlohmann::json TwoAdapters() {
  nlohmann::json network = adstest::FillingNetwork();
  // The assignment replaces the whole initialization entry of the filling network, so the zero
  // latency has to be given again here.
  network["initialization"] = {
      {"latencyMs", 0},
      {"adapters",
       {{{"name", "com.kickshot.Zebra"}, {"state", "Ready"}, {"description", "z"}},
        {{"name", "com.kickshot.Alpha"}, {"state", "NotReady"}, {"description", "a"}}}}};
  return network;
}

// Frame 0 is the start itself, frame 1 brings the completion and frame 2 the first loads. Mark
// comes after the SDK is set up, so the lines compared are those written from the manager's start
// on.
TEST_F(AdmobManagerTest, StartUpInitialisesLogsAdaptersInOrderAndLoadsOneFrameAfterCompletion) {
  ads::AdsSystem& sdk = Sdk(TwoAdapters());
  Mark();
  AdmobManager& manager = StartAds();
  EXPECT_EQ(AdmobManager::instance.Get(), &manager);
  EXPECT_EQ(InFrame(0), Lines{"Initializing the Mobile Ads SDK."});
  // False is a state of its own, "asked but not answered"; a failed start goes back to empty
  // instead.
  EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(false));

  Run(1);
  // Built from the same adapters in the same order, so the expected completion line uses the SDK's
  // own ToString and not a copy of its format.
  const ads::InitializationStatus status({{"com.kickshot.Zebra", {ads::AdapterState::Ready, "z", 0}},
                                          {"com.kickshot.Alpha",
                                           {ads::AdapterState::NotReady, "a", 0}}});
  // The adapters in the network's order, not sorted, and the completion with the status's text.
  EXPECT_EQ(InFrame(1), (Lines{"Adapter com.kickshot.Zebra is Ready",
                               "Adapter com.kickshot.Alpha is NotReady",
                               "Mobile Ads SDK initialization complete: " + status.ToString()}));
  EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(true));
  EXPECT_TRUE(sdk.Loads().empty()) << "the first loads wait for the next frame";

  Run(1);
  Lines loads = InFrame(2);
  // The network answers without delay, so results can land in the same frame behind the load
  // lines; the cut drops them. Taking the smaller size keeps a short list short, so a missing line
  // fails the comparison and is not padded with an empty string.
  loads.resize(std::min(loads.size(), kFirstLoads.size()));
  EXPECT_EQ(loads, kFirstLoads);
  // The test devices were configured before any of the three loads reached the network.
  const std::vector<std::string> devices = {"KICKSHOT-TEST-PHONE-1", "KICKSHOT-TEST-PHONE-2",
                                            "KICKSHOT-TEST-TABLET-1"};
  // An assertion that stops the case, because the loop below indexes three entries.
  ASSERT_EQ(sdk.Loads().size(), 3u);
  const ads::AdFormat order[] = {ads::AdFormat::Interstitial, ads::AdFormat::Rewarded,
                                 ads::AdFormat::AppOpen};
  // The device ids are read from each load's own record, which shows what was in force when that
  // load was made and not just what is configured by now.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sdk.Loads()[i].format, order[i]);
    EXPECT_EQ(sdk.Loads()[i].testDeviceIds, devices);
  }
}

// A failed start keeps the timing of a successful one: the outcome in frame 1, the first loads in
// frame 2. What differs is the flag, which returns to empty and so lets the second manager at the
// end initialise again.
TEST_F(AdmobManagerTest, FailedInitialisationStillRequestsTheAdsAndCanBeTriedAgain) {
  nlohmann::json network = adstest::FillingNetwork();
  network["initialization"] = {{"fails", true}, {"latencyMs", 0}};
  network["interstitial"] = {{"result", "noFill"}};
  ads::AdsSystem& sdk = Sdk(network);
  Mark();
  StartAds();
  Run(1);
  EXPECT_EQ(InFrame(1), Lines{"Mobile Ads SDK initialization failed."});
  EXPECT_EQ(LevelOf("Mobile Ads SDK initialization failed."), LogLevel::Error);
  EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
  Run(1);
  Lines loads = InFrame(2);
  loads.resize(std::min(loads.size(), kFirstLoads.size()));
  EXPECT_EQ(loads, kFirstLoads);
  // No test devices: the configuration is only set on a successful start.
  ASSERT_EQ(sdk.Loads().size(), 3u);
  EXPECT_TRUE(sdk.Loads()[0].testDeviceIds.empty());

  // Each format then reports its own result.
  Run(2);
  // The expected text is taken from the ad the manager holds, so the rewarded load must have
  // arrived by now. LevelOf gives nothing for a line that was not written, so this checks the
  // presence of the line as well as its level.
  EXPECT_EQ(LevelOf("Rewarded ad loaded with response : " +
                    AdmobManager::instance->_rewardedAd->GetResponseInfo()->ToString()),
            LogLevel::Info);
  // The interstitial was scripted to find no ad while the rewarded one filled, so one format's
  // failure does not spoil another's load.
  EXPECT_FALSE(AdmobManager::instance->isInterstitialAdLoaded());

  // Initialisation stays open to another manager after a failure.
  Mark();
  StartAds("Ads again");
  EXPECT_EQ(InFrame(0), Lines{"Initializing the Mobile Ads SDK."});
}

TEST_F(AdmobManagerTest, ALaterManagerAsksForConsentAgainButDoesNotInitialiseAgain) {
  ads::AdsSystem& sdk = Sdk();
  StartAds();
  // Lets the first manager finish initialising and loading before the Mark; its late lines would
  // otherwise count against the second one.
  Run(3);
  Mark();
  AdmobManager& second = StartAds("Ads of a later scene");
  Run(3);
  EXPECT_EQ(AdmobManager::instance.Get(), &second);
  // LogCount pays no heed to Mark: the one line counted is the first manager's.
  EXPECT_EQ(LogCount("Initializing the Mobile Ads SDK."), 1);
  EXPECT_TRUE(Since().empty()) << "no initialisation, no first loads";
  ASSERT_EQ(sdk.ConsentRequests().size(), 2u);
  // Covers the requests of both managers, so the debug settings have to be sent anew with each
  // request.
  for (const ads::ConsentRequestParameters& p : sdk.ConsentRequests()) {
    EXPECT_EQ(p.consentDebugSettings.debugGeography, ads::DebugGeography::EEA);
    EXPECT_EQ(p.consentDebugSettings.testDeviceHashedIds,
              std::vector<std::string>{"KICKSHOT-TEST-PHONE-1-HASHED"});
    EXPECT_FALSE(p.tagForUnderAgeOfConsent);
  }
}

TEST_F(AdmobManagerTest, ConsentAnswersAreLoggedAndNeverHoldTheAdsBack) {
  struct Case {
    std::string what;
    nlohmann::json consent;
    bool dialogShown;
    std::string errorLine;  // empty: none
  };
  // The codes and messages must agree with the scripted ones below, since the expected log line is
  // this object's own text.
  const ads::FormError updateError{2, "Consent information is unavailable."};
  const ads::FormError formError{5, "The consent form could not be shown."};
  // Both failing cases also say that consent is required. A form would therefore be due, and its
  // absence can be put down to the error.
  const std::vector<Case> cases = {
      {"not required", {{"required", false}}, false, ""},
      {"required", {{"required", true}}, true, ""},
      {"update fails",
       {{"required", true}, {"updateError", {{"code", 2}, {"message", updateError.message}}}},
       false,
       updateError.ToString()},
      {"form fails",
       {{"required", true}, {"formError", {{"code", 5}, {"message", formError.message}}}},
       false,
       formError.ToString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a fresh world. The pair stays balanced: the first TearDown ends the world
    // the framework set up, and the framework's own TearDown ends the last one.
    TearDown();
    SetUp();
    nlohmann::json network = adstest::FillingNetwork();
    network["consent"] = c.consent;
    ads::AdsSystem& sdk = Sdk(network);
    StartAds();
    Run(4);
    EXPECT_EQ(sdk.FullScreenShowing(), c.dialogShown);
    // No Mark is set in this case, and SetUp puts the mark back to zero, so the search covers
    // every line since the case's world began.
    if (!c.errorLine.empty()) {
      EXPECT_EQ(LevelOf(c.errorLine), LogLevel::Error);
    }
    // The first loads went out all the same.
    EXPECT_GE(sdk.Loads().size(), 3u);
  }
}

TEST_F(AdmobManagerTest, PrivacyOptionsBringTheFormBackToAUserWhoAnswered) {
  nlohmann::json network = adstest::FillingNetwork();
  network["consent"] = {{"required", true}};
  ads::AdsSystem& sdk = Sdk(network);
  AdmobManager& manager = StartAds();
  Run(3);
  ASSERT_TRUE(sdk.FullScreenShowing());
  // Tap runs two frames itself, one with the finger down and one after it is lifted; the frames
  // that follow let the answer take effect.
  ASSERT_TRUE(Tap("ConsentAccept"));
  Run(2);
  EXPECT_FALSE(sdk.FullScreenShowing());
  EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), ads::ConsentStatus::Obtained);

  Mark();
  manager.ShowPrivacyOptionsForm();
  EXPECT_EQ(InFrame(0), Lines{"Showing privacy options form."});
  Run(3);
  EXPECT_TRUE(sdk.FullScreenShowing()) << "asked again after the reset";
  // One request from the start and one from the privacy options: the form returns through a new
  // consent request.
  EXPECT_EQ(sdk.ConsentRequests().size(), 2u);
}

TEST_F(AdmobManagerTest, PrivacyButtonIsOfferedOnlyWhileConsentIsRequiredAndOpensTheForm) {
  for (bool required : {true, false}) {
    SCOPED_TRACE(required ? "consent required" : "consent not required");
    TearDown();
    SetUp();
    nlohmann::json network = adstest::FillingNetwork();
    network["consent"] = {{"required", required}};
    ads::AdsSystem& sdk = Sdk(network);
    // The privacy button lives on a page without an ad manager: it reaches the consent
    // component itself.
    engine::Object& page = world().CreateObject("PrivacyPage");
    auto* button = page.AddComponent<engine::Button>();
    auto* privacy = page.AddComponent<game::ShowConsentForm>();
    // Wired before the pending starts run, in the same order as StartAds wires the facade into the
    // manager.
    privacy->_privacyButton = button;
    world().RunPendingStarts();
    // No manager starts in this world to ask for consent, so the case makes the request itself,
    // and the frames after it let the answer arrive before the click.
    ads::ConsentInformation::Update({}, [](std::optional<ads::FormError>) {});
    Run(2);
    Mark();
    button->Click();
    // The line is written at the click in both rounds; whether a form follows depends on consent
    // being required.
    EXPECT_EQ(InFrame(0), Lines{"Privacy button: showing the consent form."});
    Run(2);
    EXPECT_EQ(sdk.FullScreenShowing(), required);
    if (required) {
      EXPECT_TRUE(button->interactable) << "not answered yet";
      ASSERT_TRUE(Tap("ConsentAccept"));
      Run(2);
    }
    // Once answered, or never needed, there is nothing left to ask.
    EXPECT_FALSE(button->interactable);
  }
}

// Sdk() is not called here. The manager still registers itself as the instance, but it neither
// logs nor marks an initialisation as begun, even after three frames.
TEST_F(AdmobManagerTest, AWorldWithoutTheSdkLeavesTheManagerQuiet) {
  Mark();
  AdmobManager& manager = StartAds();
  Run(3);
  EXPECT_EQ(AdmobManager::instance.Get(), &manager) << "the facade still reaches it";
  EXPECT_TRUE(Since().empty());
  EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
}

}  // namespace
