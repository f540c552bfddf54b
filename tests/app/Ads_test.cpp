// Ads through the real binary, headless, on a scripted ad network (--ads): the fresh start's
// initialisation and first loads, the interstitial over the paused level, the app-open ad on a
// return to the app and none right after an interstitial, a consent error that holds nothing
// back, and a failed initialisation followed by each format's own answer.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::RunKickshot;
using apptest::ScratchDir;

const std::string kFixtures = std::string(KS_FIXTURES_DIR) + "/ads/";
constexpr double kFrame = 1.0 / 60;

struct LogLine {
  double time = 0;
  std::string level, text;
};

std::vector<LogLine> ReadLog(const std::filesystem::path& file) {
  std::vector<LogLine> lines;
  std::istringstream in(apptest::ReadText(file));
  for (std::string row; std::getline(in, row);) {
    std::istringstream fields(row);
    LogLine l;
    fields >> l.time >> l.level;
    std::getline(fields >> std::ws, l.text);
    lines.push_back(l);
  }
  return lines;
}

// The first line with this text, or a line with time -1.
LogLine Find(const std::vector<LogLine>& log, const std::string& text) {
  for (const LogLine& l : log)
    if (l.text == text) return l;
  return {-1, "", ""};
}
int Count(const std::vector<LogLine>& log, const std::string& text) {
  int n = 0;
  for (const LogLine& l : log) n += l.text == text;
  return n;
}
std::vector<std::string> Texts(const std::vector<LogLine>& log, size_t from, size_t count) {
  std::vector<std::string> out;
  for (size_t i = from; i < log.size() && out.size() < count; ++i) out.push_back(log[i].text);
  return out;
}
size_t IndexOf(const std::vector<LogLine>& log, const std::string& text) {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].text == text) return i;
  return log.size();
}

class AdsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The network is picked with --ads; a binary that does not know the option has no ads to
    // check yet.
    const apptest::BinaryResult help = RunKickshot({"--help"}, dir_.path());
    if (help.out.find("--ads") == std::string::npos) GTEST_SKIP() << "kickshot has no --ads yet";
  }
  std::vector<LogLine> Run(const std::string& network, double seconds,
                           const std::string& script = "") {
    std::vector<std::string> args = {"--headless", "--seconds", std::to_string(seconds), "--log",
                                     (dir_ / "log.txt").string(), "--prefs",
                                     (dir_ / "progress.db").string(), "--ads",
                                     kFixtures + network};
    if (!script.empty()) {
      args.push_back("--input");
      args.push_back(kFixtures + script);
    }
    const apptest::BinaryResult r = RunKickshot(args, dir_.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadLog(dir_ / "log.txt");
  }
  ScratchDir dir_;
};

TEST_F(AdsRun, AFreshStartInitialisesLogsTheAdaptersAndLoadsOneFrameAfterCompletion) {
  const std::vector<LogLine> log = Run("filling.json", 1);
  EXPECT_EQ(Find(log, "Initializing the Mobile Ads SDK.").level, "info");
  const size_t adapters = IndexOf(log, "Adapter com.kickshot.ads.SimulatedNetwork is Ready");
  ASSERT_LT(adapters, log.size());
  EXPECT_EQ(Texts(log, adapters + 1, 1),
            std::vector<std::string>{"Adapter com.kickshot.ads.mediation.TestPartner is NotReady"});
  const LogLine complete = log[adapters + 2];
  EXPECT_EQ(complete.text.rfind("Mobile Ads SDK initialization complete: {", 0), 0u)
      << complete.text;
  const size_t request = IndexOf(log, "Mobile Ads SDK initialization finished. Requesting ads.");
  ASSERT_LT(request, log.size());
  EXPECT_NEAR(log[request].time - complete.time, kFrame, 1e-3) << "one frame after completion";
  EXPECT_EQ(Texts(log, request + 1, 4),
            (std::vector<std::string>{"Loading interstitial ad.", "Loading rewarded ad.",
                                      "app open id ca-app-pub-3940256099942544/3419835294",
                                      "Loading app open ad."}));
  for (const char* loaded : {"Interstitial ad loaded with response : ",
                             "Rewarded ad loaded with response : ",
                             "App open ad loaded with response : "}) {
    int n = 0;
    for (const LogLine& l : log) n += l.text.rfind(loaded, 0) == 0;
    EXPECT_EQ(n, 1) << loaded;
  }
}

TEST_F(AdsRun, PausingALevelShowsTheInterstitialAFrameLaterAndClosingItLeavesThePausePageUp) {
  const std::vector<LogLine> log = Run("filling.json", 10.2, "level_pause.txt");
  // The top banner 0.5 s into the level.
  EXPECT_NEAR(Find(log, "Loading banner ad.").time - Find(log, "Loaded scene Level1").time, 0.5 + kFrame,
              2 * kFrame);
  // The tap presses at the frame that starts at 8.0 s (logged at its end, 8.017); the pause page
  // asks for the interstitial there and it comes up on the next frame.
  EXPECT_NEAR(Find(log, "calling interstitial ad.").time, 8.0 + 2 * kFrame, 1e-3);
  EXPECT_EQ(Count(log, "Interstitial ad full screen content opened."), 1);

  const apptest::Picture shot(dir_ / "interstitial.png");
  ASSERT_TRUE(shot.ok());
  // The test ad's light card in the middle, over a dark cover hiding the level.
  EXPECT_GT(shot.MeanBrightness(400, 300, 880, 500), 200);
  EXPECT_LT(shot.MeanBrightness(0, 700, 160, 800), 60);

  EXPECT_NEAR(Find(log, "Interstitial ad full screen content closed.").time, 9.0 + 2 * kFrame,
              2 * kFrame);
  const nlohmann::json closed =
      nlohmann::json::parse(apptest::ReadText(dir_ / "closed.json"), nullptr, false);
  EXPECT_EQ(apptest::Seen(closed, "LevelRig/Canvas/PausePage", "active"), "true");

  // Back to the app 0.6 s after the close: the interstitial still keeps the app-open ad away.
  const size_t back = IndexOf(log, "On Application Pause False");
  ASSERT_LT(back, log.size());
  EXPECT_EQ(Texts(log, back - 2, 2),
            (std::vector<std::string>{"isInterstitialIsShowing True", "isRewardAdIsShowing False"}));
  EXPECT_EQ(Count(log, "Showing app open ad."), 0);
}

TEST_F(AdsRun, ComingBackToTheAppShowsTheAppOpenAd) {
  const std::vector<LogLine> log = Run("filling.json", 3.6, "app_return.txt");
  const LogLine resumed = Find(log, "On Application Pause False");
  ASSERT_GE(resumed.time, 0);
  const LogLine shown = Find(log, "Showing app open ad.");
  // The return is heard at the start of a frame, before the SDK's point of that frame.
  EXPECT_GE(shown.time, resumed.time);
  EXPECT_LE(shown.time - resumed.time, kFrame + 1e-3);
  EXPECT_EQ(Count(log, "App open ad full screen content opened."), 1);
  const apptest::Picture shot(dir_ / "appopen.png");
  ASSERT_TRUE(shot.ok());
  EXPECT_GT(shot.MeanBrightness(400, 300, 880, 500), 200);
  // Closed at 3.0 s; the next app-open ad is asked for at the next frame.
  const size_t afterClose = IndexOf(log, "App open ad full screen content closed.");
  ASSERT_LT(afterClose, log.size());
  EXPECT_NE(IndexOf(log, "Destroying app open ad."), log.size());
  EXPECT_GT(IndexOf(log, "Destroying app open ad."), afterClose);
}

TEST_F(AdsRun, AConsentErrorIsLoggedWhileTheAdsStillLoad) {
  const std::vector<LogLine> log = Run("consent_error.json", 1);
  bool consentError = false;
  for (const LogLine& l : log)
    consentError |= l.level == "error" &&
                    l.text.find("Consent information is unavailable.") != std::string::npos;
  EXPECT_TRUE(consentError);
  for (const char* loaded : {"Interstitial ad loaded with response : ",
                             "Rewarded ad loaded with response : ",
                             "App open ad loaded with response : "}) {
    int n = 0;
    for (const LogLine& l : log) n += l.text.rfind(loaded, 0) == 0;
    EXPECT_EQ(n, 1) << loaded;
  }
}

TEST_F(AdsRun, AFailedInitialisationIsFollowedByEachFormatsOwnAnswer) {
  const std::vector<LogLine> log = Run("init_fails.json", 1);
  const LogLine failed = Find(log, "Mobile Ads SDK initialization failed.");
  EXPECT_EQ(failed.level, "error");
  const LogLine request = Find(log, "Mobile Ads SDK initialization finished. Requesting ads.");
  EXPECT_NEAR(request.time - failed.time, kFrame, 1e-3);
  EXPECT_EQ(Count(log, "Loading interstitial ad."), 1) << "no retry";
  std::string interstitial, rewarded, appOpen;
  for (const LogLine& l : log) {
    if (l.text.rfind("Interstitial ad failed to load an ad with error : ", 0) == 0)
      interstitial = l.level + " " + l.text;
    if (l.text.rfind("Rewarded ad failed to load an ad with error : ", 0) == 0)
      rewarded = l.level;
    if (l.text.rfind("App open ad loaded with response : ", 0) == 0) appOpen = l.level;
  }
  EXPECT_NE(interstitial.find("Network error."), std::string::npos) << interstitial;
  EXPECT_EQ(interstitial.rfind("error ", 0), 0u);
  EXPECT_EQ(rewarded, "error");
  EXPECT_EQ(appOpen, "info");
}

}  // namespace

namespace {

// A pixel of the test ads' pale yellow card.
bool TestAdYellow(apptest::Rgb c) { return c.r > 240 && c.g > 230 && c.b > 140 && c.b < 190; }

// The share of sampled pixels of a block that are the test ads' yellow.
double YellowShare(const apptest::Picture& shot, int x0, int y0, int x1, int y1) {
  int yellow = 0, n = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4, ++n) yellow += TestAdYellow(shot.At(x, y));
  return n ? double(yellow) / n : 0;
}

TEST(AdsWindowRun, Level1ShowsTheTopBannerAndItsCompletePageTheMediumBanner) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir dir;
  if (RunKickshot({"--help"}, dir.path()).out.find("--ads") == std::string::npos)
    GTEST_SKIP() << "kickshot has no --ads yet";
  const apptest::BinaryResult r = apptest::RunKickshotInWindow(
      {"--content", KS_CONTENT_DIR, "--prefs", (dir / "progress.db").string(), "--ads",
       kFixtures + "filling.json", "--input", kFixtures + "window_level1_win.txt", "--log",
       (dir / "run.log").string()},
      dir.path(), "1280x800", 371, 90);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::vector<LogLine> log = ReadLog(dir / "run.log");
  EXPECT_LT(IndexOf(log, "Loaded scene Level1"), IndexOf(log, "Loading banner ad."));
  EXPECT_LT(IndexOf(log, "Level Compelted"), IndexOf(log, "Loading medium banner ad."));

  // The standard banner, 320 x 50 dp at one pixel per dp, centred on the top edge.
  const apptest::Picture level(dir / "level.png");
  ASSERT_TRUE(level.ok());
  EXPECT_GT(YellowShare(level, 490, 4, 790, 46), 0.8);
  EXPECT_LT(YellowShare(level, 0, 100, 1280, 800), 0.01) << "nothing else of the ads";
  // The medium rectangle, 300 x 250, in the bottom-left corner over the complete page; the top
  // banner hidden.
  const apptest::Picture complete(dir / "complete.png");
  ASSERT_TRUE(complete.ok());
  EXPECT_GT(YellowShare(complete, 10, 580, 290, 790), 0.8);
  EXPECT_LT(YellowShare(complete, 490, 4, 790, 46), 0.05);
}

}  // namespace
