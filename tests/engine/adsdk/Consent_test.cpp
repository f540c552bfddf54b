// The consent component: when it asks, what its dialog looks like, and what its answers give.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdsScene.h"

namespace adstest {
namespace {

// These tests ask for consent the way a game does at start-up, against a simulated network whose
// answers each test sets through the scene's configuration. A consent update comes first, and its
// handler goes on to the form only when no error came back, so one call can put up to two entries
// in the journal. Nothing is answered until the test runs frames. The tests then compare the
// journal, the consent status and what is on the screen.
std::string Heard(const std::optional<ads::FormError>& e) { return e ? e->ToString() : "none"; }

// Asks for the consent information and, when it comes without an error, for the form, as the
// game does at start-up; the answers go to the journal.
void AskAsTheGameDoes(AdsScene& scene) {
  // The scene is captured by reference in both handlers, so it must outlive the answers, which
  // come in later frames.
  ads::ConsentRequestParameters parameters;
  parameters.consentDebugSettings.debugGeography = ads::DebugGeography::EEA;
  parameters.consentDebugSettings.testDeviceHashedIds = {"HASHED"};
  ads::ConsentInformation::Update(parameters, [&scene](std::optional<ads::FormError> e) {
    scene.journal.Add("update " + Heard(e));
    // A failed update ends here, so no "form" entry follows it.
    if (e) return;
    ads::ConsentForm::LoadAndShowConsentFormIfRequired(
        [&scene](std::optional<ads::FormError> f) { scene.journal.Add("form " + Heard(f)); });
  });
}

TEST(Consent, WhereRequiredTheDialogAsksOnceUntilTheAnswerIsForgotten) {
  // Both answers run through the same checks: declining also gives Obtained and lets ads be
  // requested.
  for (std::string choice : {"ConsentAccept", "ConsentDecline"}) {
    SCOPED_TRACE(choice);
    AdsScene scene({.draw = true});
    scene.Configure(R"({"consent": {"required": true, "latencyMs": 100}})");
    // Without this option the callbacks come off the main thread, yet the update's handler goes on
    // to put a dialog on the screen.
    ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    AskAsTheGameDoes(scene);
    // At 60 frames a second 100 ms is 6 frames, so the update has answered by the seventh. The
    // form's handler stays silent while the dialog waits for an answer.
    scene.Frames(7);
    EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"update none"}));
    EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), ads::ConsentStatus::Required);
    EXPECT_TRUE(scene.OnScreen("ConsentAccept"));
    EXPECT_TRUE(scene.OnScreen("ConsentDecline"));
    EXPECT_TRUE(scene.sdk->FullScreenShowing());
    EXPECT_EQ(scene.world.time().timeScale(), 0);
    // KS_ADS_SHOTS names a directory for pictures; when it is unset nothing is written.
    if (const char* shot = std::getenv("KS_ADS_SHOTS"))
      scene.render->Screenshot(std::string(shot) + "/consent.png");

    ASSERT_TRUE(scene.TapNamed(choice));
    EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"update none", "form none"}));
    EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), ads::ConsentStatus::Obtained);
    EXPECT_TRUE(ads::ConsentInformation::CanRequestAds());
    scene.Frames();
    EXPECT_FALSE(scene.OnScreen("ConsentAccept"));
    EXPECT_EQ(scene.world.time().timeScale(), 1);

    // Answered: asking again shows nothing.
    scene.journal.Clear();
    AskAsTheGameDoes(scene);
    scene.Frames(8);
    EXPECT_EQ(scene.journal.Entries(), (std::vector<std::string>{"update none", "form none"}));
    EXPECT_FALSE(scene.OnScreen("ConsentAccept"));

    // Forgotten: the dialog comes back.
    ads::ConsentInformation::Reset();
    EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), ads::ConsentStatus::Unknown);
    AskAsTheGameDoes(scene);
    scene.Frames(8);
    EXPECT_TRUE(scene.OnScreen("ConsentAccept"));
  }
}

// Each case stops at a different point: no dialog needed, no form asked for, or a form that fails.
// The last one leaves the status at Required, since nobody has answered.
TEST(Consent, TheNetworkDecidesWhetherToAskAndWhatGoesWrong) {
  struct Case {
    std::string name;
    std::string config;
    std::vector<std::string> heard;
    ads::ConsentStatus status;
  };
  const Case cases[] = {
      {"not required",
       R"({"required": false})",
       {"update none", "form none"},
       ads::ConsentStatus::NotRequired},
      {"the update fails",
       R"({"required": true, "updateError": {"code": 2, "message": "No network."}})",
       {"update FormError { Code: 2, Message: No network. }"},
       ads::ConsentStatus::Unknown},
      {"the form fails",
       R"({"required": true, "formError": {"code": 5, "message": "Form unavailable."}})",
       {"update none", "form FormError { Code: 5, Message: Form unavailable. }"},
       ads::ConsentStatus::Required},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene scene;
    // Wraps the case's object under its key, giving for instance {"consent": {"required": false}}.
    scene.Configure(R"({"consent": )" + c.config + "}");
    ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    AskAsTheGameDoes(scene);
    scene.Frames(3);
    EXPECT_EQ(scene.journal.Entries(), c.heard);
    EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), c.status);
    EXPECT_FALSE(scene.OnScreen("ConsentAccept"));
    EXPECT_FALSE(scene.sdk->FullScreenShowing());
  }
}

// No frame is run here, so the request has to be on record as soon as Update is called, before any
// answer.
TEST(Consent, EachUpdateIsRecordedWithItsParameters) {
  AdsScene scene;
  AskAsTheGameDoes(scene);
  auto requests = scene.sdk->ConsentRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].tagForUnderAgeOfConsent);
  EXPECT_EQ(requests[0].consentDebugSettings.debugGeography, ads::DebugGeography::EEA);
  EXPECT_EQ(requests[0].consentDebugSettings.testDeviceHashedIds,
            (std::vector<std::string>{"HASHED"}));
}

}  // namespace
}  // namespace adstest
