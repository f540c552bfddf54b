#pragma once
// A level scene cut down to what the result pages and the rating prompt touch: a content folder
// holding the menu and every level scene, a saved-progress store of its own, tweens, an ad
// facade whose manager writes each request to the log, and the level's bookkeeper so the pages
// can reach its rating page.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsTypes.h"
#include "game/common/Levels.h"
#include "game/frontend/ResultsTypes.h"
#include "game/level/BookkeepingTypes.h"
#include "game/level/GameManager.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/WorldTest.h"

namespace kstest {

/// Writes each request that reaches the ad network into the log, so tests read the order of
/// requests among the pages' own lines.
class ResultAdManager : public game::AdmobManager {
 public:
  void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
  void HideBannerAd() override { Note("HideBannerAd"); }
  void ShowMediumBanner() override { Note("ShowMediumBanner"); }
  void HideMediumBannerAd() override { Note("HideMediumBannerAd"); }

  static std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.text.rfind(kPrefix, 0) == 0) out.push_back(e.text.substr(kPrefix.size()));
    return out;
  }

 private:
  static constexpr std::string_view kPrefix = "ad manager: ";
  static void Note(std::string_view request) {
    engine::Log::Info(std::string(kPrefix) + std::string(request));
  }
};

/// The five animated parts of a result page, each at a scene scale of its own.
struct ResultParts {
  engine::Object* title = nullptr;
  engine::Object* frame = nullptr;
  engine::Object* home = nullptr;
  engine::Object* ls = nullptr;
  engine::Object* next = nullptr;
};

class ResultsLevel : public WorldTest {
 protected:
  ResultsLevel() { WriteContent(); }

  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = content_.path();
    return config;
  }

  void SetUp() override {
    WorldTest::SetUp();
    static const bool registered = [] {
      game::RegisterAdsTypes(engine::TypeRegistry::Global());
      game::RegisterBookkeepingTypes(engine::TypeRegistry::Global());
      game::RegisterResultsTypes(engine::TypeRegistry::Global());
      engine::RegisterUiTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
    engine::Prefs::SetInstance(&prefs_);
    tweens_ = &world().AddSystem(std::make_unique<engine::TweenSystem>());
    ASSERT_TRUE(world().scenes().LoadBuildList());
    ASSERT_TRUE(world().scenes().LoadNow("Level7"));
  }

  void TearDown() override {
    WorldTest::TearDown();
    engine::Prefs::SetInstance(nullptr);
  }

  /// The facade and a logging manager, as the first scene of a run sets them up.
  void MakeAds() {
    engine::Object& ads = world().CreateObject("Ads");
    ads.AddComponent<game::AdController>();
    ads.AddComponent<ResultAdManager>();
    world().RunPendingStarts();
  }

  /// The level's bookkeeper, started (it zeroes "Score" as a level does), with `ratePage`.
  game::GameManager& MakeLevel(engine::Object* ratePage = nullptr) {
    auto* level = world().CreateObject("GameManager").AddComponent<game::GameManager>();
    level->ratePage = ratePage;
    world().RunPendingStarts();
    return *level;
  }

  /// An inactive page object holding the five parts as children, scaled as a scene would.
  engine::Object& MakePage(const char* name, ResultParts& parts) {
    engine::Object& page = world().CreateObject(name);
    page.SetActive(false);
    auto part = [&](const char* partName, engine::Vec3 scale) {
      engine::Object& o = world().CreateObject(partName, &page);
      o.transform().localScale = scale;
      return &o;
    };
    parts.title = part("Title", {1, 1, 1});
    parts.frame = part("frame", {2, 1.5f, 1});
    parts.home = part("Home", {0.8f, 0.8f, 3});
    parts.ls = part("Ls", {0.8f, 0.8f, 1});
    parts.next = part("Next", {1.2f, 1.2f, 1});
    return page;
  }

  engine::Text* MakeText(const char* name, engine::Object& parent) {
    return world().CreateObject(name, &parent).AddComponent<engine::Text>();
  }

  /// Presses a control bound in scene data to `operation` of the page's component.
  static bool Press(engine::Object& target, std::string_view component, std::string_view operation,
                    std::optional<int> argument = std::nullopt) {
    engine::Binding binding;
    binding.target = &target;
    binding.component = std::string(component);
    binding.operation = std::string(operation);
    binding.argument = argument;
    return binding.Invoke();
  }

  /// Runs frames for `seconds` of game time.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  /// The scene the world shows after the frame that carries out a pending load.
  std::string SceneAfterFrame() {
    Frames(1);
    return world().scenes().activeScene();
  }

  /// True when some captured log line is exactly `text`.
  static bool Logged(std::string_view text) {
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.text == text) return true;
    return false;
  }

  TempFolder content_;
  TempFolder store_;
  engine::Prefs prefs_{store_ / "progress.db"};
  engine::TweenSystem* tweens_ = nullptr;

 private:
  void WriteContent() const {
    namespace fs = std::filesystem;
    const fs::path root = content_.path();
    fs::create_directories(root / "scenes");
    std::vector<std::string> names = {"MenuScene"};
    for (int n = 1; n <= game::kLevelCount; ++n) names.push_back(game::LevelSceneName(n));
    std::string list;
    for (const std::string& name : names) {
      list += (list.empty() ? "\"" : ", \"") + name + "\"";
      std::ofstream(root / "scenes" / (name + ".json")) << R"({"objects": [{"name": "Marker"}]})";
    }
    std::ofstream(root / "build.json") << "{\"scenes\": [" << list << "]}";
  }
};

}  // namespace kstest
