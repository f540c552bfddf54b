// The four full-screen formats: what each load outcome writes and when, the shows that wait a
// frame and the ones that act at once, the showing flags that keep the app-open ad away after an
// interstitial or a rewarded ad, the delays that stand still while the game is paused, rewards,
// and the app-open ad's four hours.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "game/ads/AdmobManager.h"
#include "tests/game/ads/AdsWorld.h"

namespace {

using adstest::Lines;
using engine::LogLevel;
using game::AdmobManager;
namespace ads = engine::ads;

// Exercises the interstitial, rewarded, rewarded interstitial and app-open ads from load to close,
// with the network scripted for each case. Frames are stepped by hand, which separates what a call
// does at once from what waits for the queue or for a delay in seconds. The showing flags tie the
// formats together: a raised flag makes the manager refuse an app-open ad when the player returns,
// until the delayed follow-up of a closed ad lowers it. QuietStart is for cases that begin with no
// ad held, LoadedStart for those that need the first loads in place.
class FullScreenAdsTest : public adstest::AdsWorld {
 protected:
  // The manager with the SDK already initialised, so nothing loads until a case asks.
  AdmobManager& QuietStart(const nlohmann::json& network) {
    Sdk(network);
    // Has to come before StartAds: a manager that finds the flag true at its start makes no first
    // loads.
    AdmobManager::_isInitialized = true;
    AdmobManager& manager = StartAds();
    Run(1);
    return manager;
  }
  // The manager started for real: the three first loads are in after a few frames.
  AdmobManager& LoadedStart(const nlohmann::json& network = adstest::FillingNetwork()) {
    Sdk(network);
    AdmobManager& manager = StartAds();
    // Initialisation completes in frame 1 and the loads go out in frame 2, which leaves two frames
    // for the answers.
    Run(4);
    return manager;
  }
  // Leaves the app and returns with no frame in between. The return is what makes the manager try
  // an app-open ad; callers then run two frames before they look.
  void ComeBack() {
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);
  }
  // Counts since the case began, whatever Mark says, so it stays true after the first showing. A
  // check that the ad stayed away must come before one that it appeared.
  bool AppOpenShown() { return LogCount("Showing app open ad.") > 0; }
};

// Searching backwards from position 0 leaves 0 as the sole place to match, so this tests the
// beginning without scanning the text.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Four formats times four outcomes, sixteen cases, each in a world of its own. Every answer comes
// in frame 1; the formats differ in whether their error lines are written there or one frame
// later.
TEST_F(FullScreenAdsTest, EachLoadOutcomeIsLoggedAtOnceOrOneFrameLaterAsItsFormatDoes) {
  struct Format {
    std::string name;   // in the network configuration
    Lines intro;  // the lines of the load call itself
    std::function<void(AdmobManager&)> load;
    std::function<bool(AdmobManager&)> held;
    // unexpected is the line for an answer that brings neither an ad nor an error.
    std::string loaded, failed, unexpected;
    bool errorsQueued;  // the failure lines wait for the main-thread queue
  };
  const std::string appOpenUnit = "ca-app-pub-3940256099942544/3419835294";
  // Whole lines are compared exactly, so the double space in the app-open format's unexpected line
  // belongs to the text.
  const std::vector<Format> formats = {
      {"interstitial", {"Loading interstitial ad."}, [](AdmobManager& m) { m.LoadInterstitialAd(); },
       [](AdmobManager& m) { return m._interstitialAd != nullptr; },
       "Interstitial ad loaded with response : ",
       "Interstitial ad failed to load an ad with error : ",
       "Unexpected error: Interstitial load event fired with null ad and null error.", true},
      {"rewarded", {"Loading rewarded ad."}, [](AdmobManager& m) { m.LoadRewardAd(); },
       [](AdmobManager& m) { return m._rewardedAd != nullptr; },
       "Rewarded ad loaded with response : ", "Rewarded ad failed to load an ad with error : ",
       "Unexpected error: Rewarded load event fired with null ad and null error.", true},
      {"rewardedInterstitial", {"Loading rewarded interstitial ad."},
       [](AdmobManager& m) { m.LoadRewardedInterstitialAd(); },
       [](AdmobManager& m) { return m._rewardedInterstitialAd != nullptr; },
       "Rewarded interstitial ad loaded with response : ",
       "Rewarded interstitial ad failed to load an ad with error : ",
       "Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
       false},
      {"appOpen", {"app open id " + appOpenUnit, "Loading app open ad."},
       [](AdmobManager& m) { m.LoadAppOpenAd(); },
       [](AdmobManager& m) { return m._appOpenAd != nullptr; },
       "App open ad loaded with response : ", "App open ad failed to load an ad with error : ",
       "Unexpected error: App open ad load event fired with  null ad and null error.", false},
  };
  enum class Outcome { Fill, NoFill, Error, Nothing };
  const std::vector<std::pair<Outcome, std::string>> outcomes = {
      {Outcome::Fill, "fill"}, {Outcome::NoFill, "noFill"}, {Outcome::Error, "error"},
      {Outcome::Nothing, "nothing"}};
  for (const Format& f : formats) {
    for (const auto& [outcome, result] : outcomes) {
      SCOPED_TRACE(f.name + " " + result);
      TearDown();
      SetUp();
      nlohmann::json network = adstest::FillingNetwork();
      // The error is scripted for all four results, but its message is looked for in the "error"
      // outcome alone; for "noFill" the check stops at the beginning of the line and its level.
      network[f.name] = {{"result", result},
                         {"latencyMs", 0},
                         {"error", {{"code", 3}, {"message", "Network unreachable."}}}};
      AdmobManager& manager = QuietStart(network);
      Mark();
      f.load(manager);
      EXPECT_EQ(InFrame(0), f.intro);
      Run(3);
      const int answerFrame = 1;
      // An interstitial's failure is due in frame 2, an app-open ad's in frame 1.
      const int errorFrame = f.errorsQueued ? answerFrame + 1 : answerFrame;
      Lines lines = Since();
      switch (outcome) {
        // Success is reported in frame 1 for every format, also for those whose errors are queued.
        case Outcome::Fill: {
          ASSERT_TRUE(f.held(manager));
          ASSERT_EQ(InFrame(answerFrame).size(), 1u);
          EXPECT_TRUE(StartsWith(InFrame(answerFrame)[0], f.loaded)) << InFrame(answerFrame)[0];
          EXPECT_EQ(LevelOf(InFrame(answerFrame)[0]), LogLevel::Info);
          break;
        }
        case Outcome::NoFill:
        case Outcome::Error: {
          EXPECT_FALSE(f.held(manager));
          ASSERT_EQ(InFrame(errorFrame).size(), 1u) << "nothing in the frames between";
          const std::string line = InFrame(errorFrame)[0];
          EXPECT_TRUE(StartsWith(line, f.failed)) << line;
          if (outcome == Outcome::Error) {
            EXPECT_NE(line.find("Network unreachable."), std::string::npos) << line;
          }
          EXPECT_EQ(LevelOf(line), LogLevel::Error);
          break;
        }
        case Outcome::Nothing:
          EXPECT_FALSE(f.held(manager));
          EXPECT_EQ(InFrame(errorFrame), Lines{f.unexpected});
          EXPECT_EQ(LevelOf(f.unexpected), LogLevel::Error);
          break;
      }
      // An app-open case totals three lines, two from the call and one result; the other formats
      // total two. A retry within the three frames would add its own load line.
      EXPECT_EQ(lines.size(), f.intro.size() + 1) << "no retry follows a failed load";
    }
  }
}

TEST_F(FullScreenAdsTest, InterstitialNotReadyIsReportedOneFrameLaterAndLoads) {
  AdmobManager& manager = QuietStart(adstest::FillingNetwork());
  Mark();
  manager.ShowInterstitialAd();
  EXPECT_TRUE(Since().empty()) << "decided now, acted on next frame";
  Run(1);
  Lines next = InFrame(1);
  // The load is answered in the same frame, so its result may follow; the first two lines are the
  // ones that matter.
  next.resize(std::min<size_t>(next.size(), 2));
  EXPECT_EQ(next, (Lines{"Interstitial ad is not ready yet.", "Loading interstitial ad."}));
  EXPECT_EQ(LevelOf("Interstitial ad is not ready yet."), LogLevel::Error);
  EXPECT_FALSE(sdk_->FullScreenShowing());
}

// Two delays run from the close: the reload at one second and the lowering of the flag at two. The
// case looks shortly after 1, 1.5 and 3 seconds, so each state is seen well away from the moment
// it changes.
TEST_F(FullScreenAdsTest, AfterAnInterstitialClosesItReloadsAtOneSecondAndFreesAppOpenAtTwo) {
  AdmobManager& manager = LoadedStart();
  ASSERT_TRUE(manager.isInterstitialAdLoaded());
  ASSERT_NE(manager._appOpenAd, nullptr);
  Mark();
  manager.ShowInterstitialAd();
  Run(1);
  EXPECT_EQ(InFrame(1)[0], "calling interstitial ad.");
  // The flag goes up when the ad is called, before the later frames in which it is seen on screen.
  EXPECT_TRUE(manager.isInterstitialIsShowing);
  Run(2);
  EXPECT_TRUE(sdk_->FullScreenShowing());
  ASSERT_TRUE(Tap("TestAdClose"));
  Run(1);
  ASSERT_EQ(LogCount("Interstitial ad full screen content closed."), 1);
  Mark();
  RunSeconds(1.0);
  // One load from the start and one from the reload.
  EXPECT_EQ(LogCount("Loading interstitial ad."), 2) << "reloaded 1 s after the close";
  EXPECT_TRUE(manager.isInterstitialIsShowing);
  RunSeconds(0.5);
  ComeBack();
  Run(2);
  EXPECT_FALSE(AppOpenShown()) << "1.5 s after the close";
  // This line shows that the manager did try the app-open ad on the return and was held back by
  // the flag; its absence would mean the return went unnoticed.
  EXPECT_EQ(LogCount("isInterstitialIsShowing True"), 1);
  RunSeconds(1.5);
  EXPECT_FALSE(manager.isInterstitialIsShowing);
  ComeBack();
  Run(2);
  EXPECT_TRUE(AppOpenShown()) << "3 s after the close";
  EXPECT_TRUE(sdk_->FullScreenShowing());
}

// A time scale of 0 stops the delays but not the frame queue. The interstitial still opens a frame
// after the call, while the reload and the lowering of the flag stand still until the scale is 1
// again.
TEST_F(FullScreenAdsTest, InterstitialOnThePausePageShowsButItsFollowUpsWaitForTheGame) {
  AdmobManager& manager = LoadedStart();
  world().time().SetTimeScale(0);  // the pause page opens
  manager.ShowInterstitialAd();
  Run(1);
  EXPECT_EQ(LogCount("calling interstitial ad."), 1) << "shown a frame later all the same";
  Run(2);
  ASSERT_TRUE(Tap("TestAdClose"));
  Run(2);
  // Closing the ad must leave the time scale at 0, or the game would run on behind the pause page.
  EXPECT_EQ(world().time().timeScale(), 0) << "the pause page is still open";
  // Five seconds of frames, more than both delays together, so a follow-up that ran on real time
  // would be caught.
  RunSeconds(5);
  EXPECT_EQ(LogCount("Loading interstitial ad."), 1) << "no reload while the game stands still";
  EXPECT_TRUE(manager.isInterstitialIsShowing);
  ComeBack();
  Run(2);
  EXPECT_FALSE(AppOpenShown());
  world().time().SetTimeScale(1);  // resumed
  // 126 frames, enough for the reload at one second and the flag at two, both counted from the
  // resume.
  RunSeconds(2.1);
  EXPECT_EQ(LogCount("Loading interstitial ad."), 2);
  EXPECT_FALSE(manager.isInterstitialIsShowing);
}

TEST_F(FullScreenAdsTest, AnInterstitialThatFailsToOpenKeepsAppOpenAwayAndReloadsAfterFiveSeconds) {
  nlohmann::json network = adstest::FillingNetwork();
  // The load itself still fills; the ad breaks when it is shown, which takes a different path from
  // a failed load.
  network["interstitial"]["failToOpen"] = {{"code", 1}, {"message", "The ad was already used."}};
  AdmobManager& manager = LoadedStart(network);
  manager.ShowInterstitialAd();
  Run(3);
  bool failedLine = false;
  // The line ends with the error's details, so it is found by its beginning, and its level is
  // checked along with it.
  for (const adstest::Line& l : Timeline())
    failedLine |= StartsWith(l.text,
                             "Interstitial ad failed to open full screen content with error : ") &&
                  l.level == LogLevel::Error;
  EXPECT_TRUE(failedLine);
  EXPECT_FALSE(sdk_->FullScreenShowing());
  EXPECT_TRUE(manager.isInterstitialIsShowing) << "the flag stays up";
  // With the three frames before, at most 291 frames have passed since the failure, short of the
  // 300 in five seconds. The next 18 carry the count past them.
  RunSeconds(4.8);
  EXPECT_EQ(LogCount("Loading interstitial ad."), 1);
  RunSeconds(0.3);
  EXPECT_EQ(LogCount("Loading interstitial ad."), 2);
  // The reload has happened, yet the flag is still up, so a return to the app brings no app-open
  // ad.
  ComeBack();
  Run(2);
  EXPECT_FALSE(AppOpenShown());
}

// Run with and without the receiver on the ads object: the manager's own reward lines must appear
// both times, and the receiver's line just when it is there. Unlike the interstitial, this ad
// lowers its flag and reloads after the same single second.
TEST_F(FullScreenAdsTest, RewardedAdGrantsItsRewardAndReloadsAndClearsItsFlagAfterOneSecond) {
  nlohmann::json network = adstest::FillingNetwork();
  // A fractional amount, so a manager that cut it to a whole number would log "2 balls" and fail.
  network["rewarded"]["reward"] = {{"amount", 2.5}, {"type", "balls"}};
  network["rewarded"]["countdownSeconds"] = 0.5;
  for (bool receiver : {true, false}) {
    SCOPED_TRACE(receiver ? "with the receiver" : "without a receiver");
    TearDown();
    SetUp();
    engine::Log::SetMinLevel(LogLevel::Debug);
    AdmobManager& manager = LoadedStart(network);
    if (!receiver) world().Destroy(*world().Find("Ads")->GetComponent<game::CallBacksController>());
    Mark();
    manager.ShowRewardAd();
    // The show acts within the call, where an interstitial waits for the next frame.
    EXPECT_EQ(InFrame(0), Lines{"Showing rewarded ad."});
    EXPECT_TRUE(manager.isRewardAdIsShowing);
    // 36 frames, a little past the half-second countdown scripted above, so that the ad can be
    // closed.
    RunSeconds(0.6);
    ASSERT_TRUE(Tap("TestAdClose"));
    Run(2);
    EXPECT_EQ(LogCount("Rewarded ad granted a reward: 2.5 balls"), 1);
    EXPECT_EQ(LogCount("***rewarded successfully..."), 1);
    EXPECT_EQ(LogCount("Reward receiver: a rewarded video was watched."), receiver ? 1 : 0);
    ASSERT_EQ(LogCount("Rewarded ad full screen content closed."), 1);
    Mark();
    // 54 frames on top of the few since the close stay below the 60 of one second; the 12 that
    // follow go beyond it.
    RunSeconds(0.9);
    EXPECT_TRUE(manager.isRewardAdIsShowing);
    EXPECT_EQ(LogCount("Loading rewarded ad."), 1);
    RunSeconds(0.2);
    EXPECT_FALSE(manager.isRewardAdIsShowing);
    EXPECT_EQ(LogCount("Loading rewarded ad."), 2);
  }
}

// Each format treats a missing ad in its own way: the rewarded one reports it and queues a load,
// the rewarded interstitial just reports it, and the app-open one writes both showing flags first.
TEST_F(FullScreenAdsTest, ShowsWithNothingToShow) {
  struct Case {
    std::string what;
    std::function<void(AdmobManager&)> show;
    Lines now, nextFrame;
  };
  const std::vector<Case> cases = {
      {"rewarded: at once, and a load next frame", [](AdmobManager& m) { m.ShowRewardAd(); },
       {"Rewarded ad is not ready yet."}, {"Loading rewarded ad."}},
      {"rewarded interstitial: no load", [](AdmobManager& m) { m.ShowRewardedInterstitialAd(); },
       {"Rewarded interstitial ad is not ready yet."}, {}},
      {"app-open: the flags, then not ready, no load", [](AdmobManager& m) { m.ShowAppOpenAd(); },
       {"isInterstitialIsShowing False", "isRewardAdIsShowing False",
        "App open ad is not ready yet."},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AdmobManager& manager = QuietStart(adstest::FillingNetwork());
    Mark();
    c.show(manager);
    EXPECT_EQ(InFrame(0), c.now);
    // The error is the last line in each row; the flag lines in front of it are not checked for
    // their level.
    EXPECT_EQ(LevelOf(c.now.back()), LogLevel::Error);
    Run(2);
    // (A load the queue starts is answered at the same point of that frame.)
    Lines next = InFrame(1);
    next.resize(std::min(next.size(), c.nextFrame.size()));
    EXPECT_EQ(next, c.nextFrame);
    // Works because a row expects either one load line or none, so the number of lines is also the
    // number of loads.
    EXPECT_EQ(sdk_->Loads().size(), c.nextFrame.size());
    EXPECT_FALSE(sdk_->FullScreenShowing());
  }
}

TEST_F(FullScreenAdsTest, AppOpenAdIsShownForFourHoursAfterItsLoadAndThenOnlyReported) {
  using namespace std::chrono;
  AdmobManager::Clock::time_point clock = sys_days{2026y / 5 / 4} + hours(10);
  // The clock is captured by reference, so moving the local variable moves the manager's time
  // without setting the function again.
  AdmobManager::now = [&clock] { return clock; };
  struct Case {
    std::string when;
    AdmobManager::Clock::duration after;
    bool shown;
  };
  // With the load at 10:00 the limit falls at 14:00. 13:59 still shows the ad and 14:00 itself
  // does not, so the four hours exclude their end.
  const std::vector<Case> cases = {{"13:59", hours(3) + minutes(59), true},
                                   {"14:00", hours(4), false},
                                   {"18:30", hours(8) + minutes(30), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    TearDown();
    SetUp();
    // Put back to 10:00 before the start, because the ad's age counts from the load made there.
    clock = sys_days{2026y / 5 / 4} + hours(10);
    AdmobManager::now = [&clock] { return clock; };
    AdmobManager& manager = LoadedStart();
    ASSERT_NE(manager._appOpenAd, nullptr);
    // No frame runs for these hours, so the ad's age is measured on this clock and not on the
    // world's time.
    clock += c.after;
    Mark();
    manager.ShowAppOpenAd();
    Run(3);
    EXPECT_EQ(AppOpenShown(), c.shown);
    EXPECT_EQ(LogCount("App open ad is not ready yet."), c.shown ? 0 : 1);
    EXPECT_EQ(sdk_->Loads().size(), 3u) << "an expired ad is not replaced by itself";
  }
}

TEST_F(FullScreenAdsTest, AClosedAppOpenAdLoadsTheNextOneAtTheNextFrame) {
  AdmobManager& manager = LoadedStart();
  manager.ShowAppOpenAd();
  Run(3);
  ASSERT_TRUE(Tap("TestAdClose"));
  Run(1);
  const std::vector<adstest::Line>& lines = Timeline();
  // Minus one stands for "not seen yet".
  int closedFrame = -1, loadFrame = -1;
  for (const adstest::Line& l : lines) {
    if (l.text == "App open ad full screen content closed.") closedFrame = l.frame;
    // The start-up's own app-open load has the same text, so a load counts just when the close has
    // already been seen.
    if (closedFrame >= 0 && l.text == "Loading app open ad." && loadFrame < 0) loadFrame = l.frame;
  }
  Run(2);
  // Looks again after two more frames, for the case that the load had not come by the first pass.
  // It asks for a frame later than the close, which again leaves out the start-up's load.
  for (const adstest::Line& l : Timeline())
    if (closedFrame >= 0 && l.frame > closedFrame && l.text == "Loading app open ad." &&
        loadFrame < 0)
      loadFrame = l.frame;
  ASSERT_GE(closedFrame, 0);
  EXPECT_EQ(loadFrame, closedFrame + 1);
  EXPECT_EQ(LogCount("Destroying app open ad."), 1) << "the shown ad is let go first";
}

}  // namespace
