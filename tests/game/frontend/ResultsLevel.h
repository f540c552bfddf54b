#pragma once
// A level scene cut down to what the result pages and the rating prompt touch: a content folder
// holding the menu and every level scene, a saved-progress store of its own, tweens, an ad
// facade whose manager writes each request to the log, and the level's bookkeeper so the pages
// can reach its rating page.
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsTypes.h"
#include "game/common/Levels.h"
#include "game/frontend/ResultsTypes.h"
#include "game/level/BookkeepingTypes.h"
#include "game/level/GameManager.h"
#include "tests/support/ContentWorldTest.h"
#include "tests/support/LoggingAdManager.h"

namespace kstest {

/// Logs the requests the result pages make. The level's own banner, which its bookkeeper asks
/// for half a second in, is no part of the pages' story and stays out of the list.
class ResultAdManager : public LoggingAdManager {
 public:
  void ShowBanner() override {}
};

/// The five animated parts of a result page, each at a scene scale of its own.
struct ResultParts {
  engine::Object* title = nullptr;
  engine::Object* frame = nullptr;
  engine::Object* home = nullptr;
  engine::Object* ls = nullptr;
  engine::Object* next = nullptr;
};

class ResultsLevel : public ContentWorldTest {
 protected:
  ResultsLevel() {
    std::vector<std::string> names = {"MenuScene"};
    for (int n = 1; n <= game::kLevelCount; ++n) names.push_back(game::LevelSceneName(n));
    WriteBuildList(names, kStoreUrl);
    for (const std::string& name : names) content_.Scene(name, R"({"name": "Marker"})");
  }

  /// The maker's store page as this fixture's build list names it.
  static constexpr const char* kStoreUrl = "https://example.com/our-games";

  /// build.json with the scenes and, unless empty, the maker's store address beside them.
  void WriteBuildList(const std::vector<std::string>& names, const std::string& storeUrl) {
    std::string list = "{\"scenes\": [";
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
    list += "]";
    if (!storeUrl.empty()) list += ", \"makerStoreUrl\": \"" + storeUrl + "\"";
    content_.Write("build.json", list + "}");
  }

  void SetUp() override {
    ContentWorldTest::SetUp();
    RegisterOnce([](engine::TypeRegistry& types) {
      game::RegisterAdsTypes(types);
      game::RegisterBookkeepingTypes(types);
      game::RegisterResultsTypes(types);
      engine::RegisterUiTypes(types);
    });
    AddTweens();
    ASSERT_TRUE(world().scenes().LoadBuildList());
    ASSERT_TRUE(world().scenes().LoadNow("Level7"));
  }

  /// The facade and a logging manager, as the first scene of a run sets them up.
  void MakeAds() { AddLoggingAds<ResultAdManager>(world()); }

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

  /// True when some captured log line is exactly `text`.
  static bool Logged(std::string_view text) { return LogCount(text) > 0; }
};

}  // namespace kstest
