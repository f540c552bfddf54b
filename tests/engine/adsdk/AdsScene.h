#pragma once
// A world with the simulated ads SDK as the game has it: input, then the UI, then the SDK, then
// (for the tests that look at pixels) offscreen drawing. Handlers the tests give the SDK write
// into one journal, which may be written from the SDK's worker thread.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/adsdk/AdsSystem.h"
#include "engine/adsdk/BannerView.h"
#include "engine/adsdk/Consent.h"
#include "engine/adsdk/FullScreenAds.h"
#include "engine/adsdk/MobileAds.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/ScreenLocator.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/OffscreenScene.h"
#include "tests/support/WorldTest.h"

namespace adstest {

using namespace kstest::pixels;
namespace ads = engine::ads;

/// What the handlers heard, in order, from whichever thread.
class Journal {
 public:
  void Add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

struct SceneOptions {
  bool draw = false;  // draw offscreen, so that pixels can be read
  int width = 1280, height = 800;
  ads::Delivery delivery = ads::Delivery::Frames;
};

class AdsScene : public kstest::OffscreenScene {
 public:
  using Options = SceneOptions;

  explicit AdsScene(Options options = {}) : options_(options) {
    engine::Log::SetConsole(false);
    kstest::RegisterOnce([](engine::TypeRegistry& r) {
      engine::RegisterRenderTypes(r);
      engine::RegisterPhysicsTypes(r);
      engine::RegisterUiTypes(r);
    });
    input = &world.AddSystem(std::make_unique<engine::InputSystem>(options.width, options.height));
    ui = &world.AddSystem(std::make_unique<engine::UiSystem>());
    ads::AdsSetup setup;
    setup.delivery = options.delivery;
    sdk = &world.AddSystem(std::make_unique<ads::AdsSystem>(setup));
    // A screen operation off the main thread is a failure unless a test waits for one.
    ads::SetOffMainThreadReaction([](std::string_view what) {
      ADD_FAILURE() << std::string(what) << " was called off the main thread";
    });
    if (options.draw) OpenScreen(options.width, options.height);
  }
  ~AdsScene() override { ads::SetOffMainThreadReaction(nullptr); }

  /// Runs `count` frames of 1/60 s (drawing each when the scene draws).
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      if (options_.draw)
        Frame();
      else
        world.Frame(1.0 / 60);
    }
  }
  /// Press and release a frame later at a top-left pixel, as a finger would.
  void Tap(engine::Vec2 at) {
    input->PointerDown(at.x, at.y);
    Frames();
    input->PointerUp();
    Frames();
  }
  /// Taps the centre of the named element, as the scripts' `tap NAME` does; false when nothing
  /// of that name is on screen.
  bool TapNamed(const std::string& name) {
    auto at = engine::LocateOnScreen(world, name);
    if (!at) return false;
    Tap(*at);
    return true;
  }
  bool OnScreen(const std::string& name) { return engine::LocateOnScreen(world, name).has_value(); }
  void Configure(const std::string& json) {
    ASSERT_TRUE(sdk->Configure(nlohmann::json::parse(json))) << json;
  }
  /// The frame now running or last run (the first frame is 1).
  uint64_t frame() const { return world.time().frameCount(); }

  engine::InputSystem* input = nullptr;
  engine::UiSystem* ui = nullptr;
  ads::AdsSystem* sdk = nullptr;
  Journal journal;
  const std::thread::id mainThread = std::this_thread::get_id();

 private:
  Options options_;
};

}  // namespace adstest
