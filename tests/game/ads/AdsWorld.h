#pragma once
// A world with the simulated ads SDK on a scripted network, and the ads object the intro places:
// the facade, the reward receiver and the manager pointed at the facade. Frames are counted, and
// every log line is kept with the frame it was written in, so a test can say "one frame after".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/adsdk/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/ScreenLocator.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/CallBacksController.h"
#include "tests/support/WorldTest.h"

namespace adstest {

using Lines = std::vector<std::string>;

/// One log line and the frame it was written in (0: before the first frame).
struct Line {
  int frame = 0;
  std::string text;
  engine::LogLevel level = engine::LogLevel::Info;
};

/// The network a case's SDK answers with; every format fills at once unless a case says otherwise.
inline nlohmann::json FillingNetwork() {
  nlohmann::json format = {{"result", "fill"}, {"latencyMs", 0}};
  return {{"initialization", {{"latencyMs", 0}}},
          {"consent", {{"required", false}}},
          {"banner", format},
          {"interstitial", format},
          {"rewarded", format},
          {"rewardedInterstitial", format},
          {"appOpen", format}};
}

class AdsWorld : public kstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Log::ClearCapture();
    lines_.clear();
    seen_ = mark_ = 0;
    frame_ = markFrame_ = 0;
    facade_ = nullptr;
    sdk_ = nullptr;
    input_ = nullptr;
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterAdsTypes(types); });
  }
  void TearDown() override {
    WorldTest::TearDown();
    engine::Log::ClearCapture();
  }

  /// Puts the SDK on the world with this network (and the input its ads take presses from).
  engine::ads::AdsSystem& Sdk(const nlohmann::json& network = FillingNetwork()) {
    input_ = &world().AddSystem(std::make_unique<engine::InputSystem>(1280, 800));
    engine::ads::AdsSetup setup;
    setup.delivery = engine::ads::Delivery::Frames;
    setup.frameSeconds = kFrame;
    sdk_ = &world().AddSystem(std::make_unique<engine::ads::AdsSystem>(setup));
    EXPECT_TRUE(sdk_->Configure(network));
    return *sdk_;
  }

  /// The ads object as the intro places it, started.
  game::AdmobManager& StartAds(const std::string& name = "Ads") {
    engine::Object& ads = world().CreateObject(name);
    facade_ = ads.AddComponent<game::AdController>();
    ads.AddComponent<game::CallBacksController>();
    game::AdmobManager* manager = ads.AddComponent<game::AdmobManager>();
    manager->adController = facade_;
    world().RunPendingStarts();
    return *manager;
  }

  /// Runs frames, noting the frame of each line written meanwhile.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Collect();  // what was written outside the frames belongs to the frame before
      ++frame_;
      world().Frame(kFrame);
      Collect();
    }
  }
  /// Runs frames until `seconds` of real time have passed at the fixed frame time.
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60 + 0.5)); }

  /// Every line since the case began (or since Mark), with its frame.
  const std::vector<Line>& Timeline() {
    Collect();
    return lines_;
  }
  /// The texts written since the last Mark.
  Lines Since() {
    Collect();
    Lines out;
    for (size_t i = mark_; i < lines_.size(); ++i) out.push_back(lines_[i].text);
    return out;
  }
  /// The texts written since the last Mark in one frame (frames counted from the Mark: 0 is the
  /// code that ran since, outside a frame; 1 the next frame).
  Lines InFrame(int framesAfterMark) {
    Collect();
    Lines out;
    for (size_t i = mark_; i < lines_.size(); ++i)
      if (lines_[i].frame == markFrame_ + framesAfterMark) out.push_back(lines_[i].text);
    return out;
  }
  void Mark() {
    Collect();
    mark_ = lines_.size();
    markFrame_ = frame_;
  }
  /// The level a line since the Mark was written at, or nothing when it was not written.
  std::optional<engine::LogLevel> LevelOf(const std::string& text) {
    Collect();
    for (size_t i = mark_; i < lines_.size(); ++i)
      if (lines_[i].text == text) return lines_[i].level;
    return std::nullopt;
  }

  /// Presses and releases a named ad element (its close control, a consent choice) as a finger
  /// would; false when nothing of that name is on screen.
  bool Tap(const std::string& name) {
    // Top-left pixels, as a script or a screenshot reads them.
    std::optional<engine::Vec2> at = engine::LocateOnScreen(world(), name);
    if (!at) return false;
    input_->PointerDown(at->x, at->y);
    Run(1);
    input_->PointerUp();
    Run(1);
    return true;
  }

  game::AdController* facade_ = nullptr;
  engine::ads::AdsSystem* sdk_ = nullptr;
  engine::InputSystem* input_ = nullptr;

 private:
  void Collect() {
    const auto& all = engine::Log::Captured();
    for (; seen_ < all.size(); ++seen_) lines_.push_back({frame_, all[seen_].text, all[seen_].level});
  }
  std::vector<Line> lines_;
  size_t seen_ = 0, mark_ = 0;
  int frame_ = 0, markFrame_ = 0;
};

}  // namespace adstest
