// The main-thread queue, initialisation, and which thread the SDK calls back on.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "AdsScene.h"

namespace adstest {
namespace {

TEST(MainThreadQueue, ActionsRunOnceAtTheNextFramesPointInTheOrderTheyCame) {
  AdsScene scene;
  scene.Frames();
  std::vector<std::string> ran;
  for (std::string name : {"a", "b", "c"})
    ads::MainThreadDispatcher::Enqueue([&, name] {
      ran.push_back(name + "@" + std::to_string(scene.frame()));
      // What an action enqueues waits for the frame after.
      if (name == "a")
        ads::MainThreadDispatcher::Enqueue(
            [&] { ran.push_back("a2@" + std::to_string(scene.frame())); });
    });
  EXPECT_TRUE(ran.empty());
  scene.Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a@2", "b@2", "c@2", "a2@3"}));
}

TEST(MainThreadQueue, RunsAfterTheFramesUpdatesAndDelayedCalls) {
  AdsScene scene;
  bool updated = false;
  struct Probe : engine::Component {
    bool* updated = nullptr;
    void Update() override { *updated = true; }
  };
  scene.world.CreateObject("Probe").AddComponent<Probe>()->updated = &updated;
  bool sawUpdate = false;
  ads::MainThreadDispatcher::Enqueue([&] { sawUpdate = updated; });
  scene.Frames();
  EXPECT_TRUE(sawUpdate);
}

TEST(MainThreadQueue, EveryKindOfActionRunsOnceAndLetsGoOfWhatItHeld) {
  AdsScene scene;
  scene.Frames();
  // What the actions hold: a game object they answer for, say. Held past its run, it would
  // stay alive for as long as the queue's storage does.
  auto held = std::make_shared<int>(0);
  std::vector<std::string> ran;
  // Small enough to be kept in place, too large for that, and a std::function as game code
  // passes them; an empty std::function is no action at all.
  ads::MainThreadDispatcher::Enqueue([&ran, held] { ran.push_back("small"); });
  std::array<char, 512> bulk{};
  bulk[0] = 'l';
  ads::MainThreadDispatcher::Enqueue(
      [&ran, held, bulk] { ran.push_back(std::string(1, bulk[0]) + "arge"); });
  ads::MainThreadDispatcher::Enqueue(std::function<void()>());
  ads::MainThreadDispatcher::Enqueue(
      std::function<void()>([&ran, held] { ran.push_back("function"); }));
  EXPECT_EQ(held.use_count(), 4);
  scene.Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"small", "large", "function"}));
  EXPECT_EQ(held.use_count(), 1);
}

TEST(NetworkAnswers, ComeWhenDueAndThoseDueTogetherInTheOrderAsked) {
  AdsScene scene;
  scene.Configure(R"({"interstitial": {"result": "fill", "latencyMs": 100},
                      "rewarded": {"result": "fill"}})");
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  scene.Frames();
  std::vector<std::string> heard;
  auto note = [&](std::string name) {
    return [&heard, &scene, name](auto, auto) {
      heard.push_back(name + "@" + std::to_string(scene.frame()));
    };
  };
  // All asked at frame 1's end: the interstitials 6 frames on, the rewarded ad at once.
  ads::InterstitialAd::Load("a", {}, note("slow a"));
  ads::RewardedAd::Load("b", {}, [&](auto, auto) {
    heard.push_back("quick b@" + std::to_string(scene.frame()));
    // Asked by a handler and due at once: it comes in the same pass, after the one in hand.
    ads::RewardedAd::Load("d", {}, note("quick d"));
  });
  ads::InterstitialAd::Load("c", {}, note("slow c"));
  scene.Frames(8);
  EXPECT_EQ(heard, (std::vector<std::string>{"quick b@2", "quick d@2", "slow a@7", "slow c@7"}));
}

TEST(AdEvents, AHandlerAddedWhileTheEventIsRaisedHearsTheNextOne) {
  ads::AdEvent<int> paid;
  std::vector<std::string> heard;
  bool added = false;
  paid += [&](int value) {
    heard.push_back("first " + std::to_string(value));
    if (added) return;
    added = true;
    paid += [&](int later) { heard.push_back("second " + std::to_string(later)); };
  };
  paid.Raise(1);
  paid.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2", "second 2"}));
  paid.Clear();
  paid.Raise(3);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_TRUE(paid.empty());
}

TEST(Initialization, TheStatusListsTheAdaptersInTheNetworksOrder) {
  AdsScene scene;
  scene.Configure(R"({"initialization": {"latencyMs": 50, "adapters": [
      {"name": "Zeta", "state": "NotReady", "description": "Timed out."},
      {"name": "Alpha", "state": "Ready"}]}})");
  std::vector<std::shared_ptr<const ads::InitializationStatus>> answers;
  ads::MobileAds::Initialize([&](auto status) { answers.push_back(status); });
  // Asked before the first frame: 50 ms is 3 frames, so the answer comes at frame 3.
  scene.Frames(2);
  EXPECT_TRUE(answers.empty());
  scene.Frames();
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_NE(answers[0], nullptr);
  const auto& adapters = answers[0]->getAdapterStatusMap();
  ASSERT_EQ(adapters.size(), 2u);
  EXPECT_EQ(adapters[0].first, "Zeta");
  EXPECT_STREQ(ads::AdapterStateName(adapters[0].second.initializationState), "NotReady");
  EXPECT_EQ(adapters[1].first, "Alpha");
  EXPECT_EQ(answers[0]->ToString(), "{Zeta: NotReady (Timed out.), Alpha: Ready}");

  // Started once: a second call hears the same status.
  ads::MobileAds::Initialize([&](auto status) { answers.push_back(status); });
  scene.Frames();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], answers[0]);
}

TEST(Initialization, AFailureAnswersWithNoStatusAndTheNextCallTriesAgain) {
  AdsScene scene;
  scene.Configure(R"({"initialization": {"fails": true}})");
  int calls = 0;
  std::shared_ptr<const ads::InitializationStatus> last;
  auto handler = [&](auto status) {
    ++calls;
    last = status;
  };
  ads::MobileAds::Initialize(handler);
  scene.Frames();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last, nullptr);

  scene.Configure(R"({})");
  ads::MobileAds::Initialize(handler);
  scene.Frames();
  EXPECT_EQ(calls, 2);
  EXPECT_NE(last, nullptr);
}

// Which thread each kind of callback came on, before and after the main-thread option.
struct ThreadCase {
  std::string name;
  ads::Delivery delivery;
};

class CallbackThreads : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(CallbackThreads, ComeFromTheWorkerUntilTheMainThreadIsAskedFor) {
  AdsScene scene({.delivery = GetParam().delivery});
  scene.Configure(R"({"interstitial": {"result": "fill", "latencyMs": 30},
                      "consent": {"required": false}})");
  std::atomic<int> offMain{0}, onMain{0}, total{0};
  auto note = [&] {
    ++(std::this_thread::get_id() == scene.mainThread ? onMain : offMain);
    ++total;
  };
  auto runUntil = [&](int wanted) {
    // The worker delivers in real time: run frames until it has (a bound, not a timing).
    for (int i = 0; i < 2000 && total < wanted; ++i) {
      scene.Frames();
      if (GetParam().delivery == ads::Delivery::Worker)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(total, wanted);
  };

  ads::MobileAds::Initialize([&](auto) { note(); });
  ads::InterstitialAd::Load("unit", {}, [&](auto, auto) { note(); });
  ads::ConsentInformation::Update({}, [&](auto) { note(); });
  runUntil(3);
  EXPECT_EQ(offMain, 3);

  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  ads::MobileAds::Initialize([&](auto) { note(); });
  ads::InterstitialAd::Load("unit", {}, [&](auto, auto) { note(); });
  ads::ConsentInformation::Update({}, [&](auto) { note(); });
  runUntil(6);
  EXPECT_EQ(onMain, 3);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, CallbackThreads,
                         ::testing::Values(ThreadCase{"Frames", ads::Delivery::Frames},
                                           ThreadCase{"Worker", ads::Delivery::Worker}),
                         [](const auto& info) { return info.param.name; });

TEST(ThreadCheck, AScreenOperationFromAWorkerCallbackIsReported) {
  AdsScene scene;
  scene.Configure(R"({"interstitial": {"result": "fill"}})");
  std::vector<std::string> reported;
  ads::SetOffMainThreadReaction([&](std::string_view what) { reported.emplace_back(what); });
  // The mistake the main-thread option exists for: showing an ad from the load handler, which
  // still runs on the SDK's worker.
  ads::InterstitialAd::Load("unit", {}, [](auto ad, auto) {
    if (ad) ad->Show();
  });
  scene.Frames(2);
  EXPECT_EQ(reported, (std::vector<std::string>{"show of the interstitial ad"}));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                    "ads: show of the interstitial ad called off the main thread"));
  EXPECT_TRUE(ads::RequireMainThread("a check on the main thread"));
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace adstest
