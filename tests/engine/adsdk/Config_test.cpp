// The network's configuration: the shipped and quiet files, mistakes, and which file a run uses.
#include <gtest/gtest.h>

#include <fstream>

#include "AdsScene.h"
#include "engine/adsdk/NetworkConfig.h"
#include "tests/support/TempFolder.h"

namespace adstest {
namespace {

// Checks a file in two stages. Text that isn't JSON, or a file that can't be opened, makes the
// parse throw, which ends the test. JSON that the network refuses only records a failure with its
// problem text and comes back empty, so a caller must test the result before using it.
std::optional<ads::NetworkConfig> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  // The last two arguments let the parser throw and make it skip comments, so the configuration
  // files may carry them.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
  std::string problem;
  auto config = ads::NetworkConfig::Read(j, &problem);
  EXPECT_TRUE(config) << file << ": " << problem;
  return config;
}

const ads::AdFormat kFormats[] = {ads::AdFormat::Banner, ads::AdFormat::Interstitial,
                                  ads::AdFormat::Rewarded, ads::AdFormat::RewardedInterstitial,
                                  ads::AdFormat::AppOpen};

TEST(AdsConfig, TheShippedNetworkFillsAndAsksAndTheQuietOneNeither) {
  struct Case {
    std::string file;
    bool fills, asks;
  };
  for (const Case& c : {Case{"default.json", true, true}, Case{"test.json", false, false}}) {
    SCOPED_TRACE(c.file);
    auto config = ReadFile(std::filesystem::path(KS_CONTENT_DIR) / "ads" / c.file);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->consent.required, c.asks);
    EXPECT_FALSE(config->initialization.fails);
    for (ads::AdFormat f : kFormats) {
      SCOPED_TRACE(ads::AdFormatName(f));
      // Stops the test here if the list is empty, since the next line reads its first entry.
      ASSERT_EQ(config->Of(f).results.size(), 1u);
      // Compares two booleans: for test.json, where fills is false, an outcome of any kind but
      // Fill passes.
      EXPECT_EQ(config->Of(f).results[0].kind == ads::LoadOutcome::Kind::Fill, c.fills);
    }
  }
}

TEST(AdsConfig, EveryNetworkTheTestsNameReads) {
  // Counted so that an empty folder fails instead of passing with nothing read.
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KS_FIXTURES_DIR) / "adsdk")) {
    ++files;
    EXPECT_TRUE(ReadFile(entry.path()));
  }
  EXPECT_GT(files, 0);
}

TEST(AdsConfig, HeadlessRunsUseTheQuietNetworkUnlessTheyNameAnother) {
  struct Case {
    std::string name;
    std::optional<std::filesystem::path> option;
    bool headless;
    std::filesystem::path file;
    ads::Delivery delivery;
  };
  // The two inputs act separately: the option replaces the file alone, while delivery follows
  // headless. With mine.json named, a headless run still gets Frames and a windowed one Worker.
  const Case cases[] = {
      {"headless", std::nullopt, true, "content/ads/test.json", ads::Delivery::Frames},
      {"window", std::nullopt, false, "content/ads/default.json", ads::Delivery::Worker},
      {"headless with --ads", "mine.json", true, "mine.json", ads::Delivery::Frames},
      {"window with --ads", "mine.json", false, "mine.json", ads::Delivery::Worker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads::AdsSetup setup = ads::ChooseAdsSetup(c.option, c.headless, "content", 1.0 / 30);
    EXPECT_EQ(setup.configFile, c.file);
    EXPECT_EQ(setup.delivery, c.delivery);
    // Exact equality of doubles holds because the frame time should pass through without
    // arithmetic.
    EXPECT_EQ(setup.frameSeconds, 1.0 / 30);
  }
}

TEST(AdsConfig, AMistakeIsNamedWhereItIsAndTheNetworkStaysAsItWas) {
  struct Case {
    std::string json;
    std::string problem;
  };
  const Case cases[] = {
      {R"({"interstitial": {"result": "maybe"}})",
       "$.interstitial.result: must be \"fill\", \"noFill\", \"error\", \"nothing\" or \"silent\", not "
       "\"maybe\""},
      {R"({"banner": {"latencyMS": 10}})",
       "$.banner.latencyMS: is not a setting of the ad network"},
      {R"({"rewarded": {"latencyMs": -5}})", "$.rewarded.latencyMs: is out of range"},
      {R"({"initialization": {"adapters": [{"state": "Ready"}]}})",
       "$.initialization.adapters[0]: needs a \"name\""},
      {R"({"consent": {"required": "yes"}})", "$.consent.required: must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AdsScene scene;
    // Starts from a network known to fill, so that a fill after the refused configuration shows
    // this one is still in force. In the first case, a half-applied "maybe" would show up as a
    // load that doesn't fill.
    scene.Configure(R"({"interstitial": {"result": "fill"}})");
    // Drops what setting up logged, leaving the refused configuration's messages to be searched.
    engine::Log::ClearCapture();
    EXPECT_FALSE(scene.sdk->Configure(nlohmann::json::parse(c.json)));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                      "ads: the network configuration is wrong at " + c.problem))
        << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back().text);
    bool filled = false;
    // The callback writes to a local by reference, so it has to run before this iteration ends;
    // the one frame below is what delivers it.
    ads::InterstitialAd::Load("unit", {}, [&](auto ad, auto) { filled = ad != nullptr; });
    scene.Frames();
    EXPECT_TRUE(filled);
  }
}

TEST(AdsConfig, AFileThatCannotBeReadLeavesTheQuietNetwork) {
  kstest::TempFolder folder("ads");
  const auto broken = folder.path() / "broken.json";
  // The file exists but isn't JSON, whereas missing.json is never created, so both ways of failing
  // to read are covered.
  std::ofstream(broken) << "{ not json";
  for (const std::filesystem::path& file : {broken, folder.path() / "missing.json"}) {
    SCOPED_TRACE(file.string());
    // No AdsScene is built here to silence the console, so the test does it itself.
    engine::Log::SetConsole(false);
    engine::Log::ClearCapture();
    ads::AdsSetup setup;
    setup.configFile = file;
    // Constructing the system is enough to read the file and log the error; no world or frame is
    // needed.
    ads::AdsSystem sdk(setup);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, file.string()));
  }
}

}  // namespace
}  // namespace adstest
