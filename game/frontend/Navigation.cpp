#include "game/frontend/Navigation.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/common/Levels.h"

namespace game::navigation {
namespace {

// The visit outlives the level scene that asked for it and is taken by the menu scene after it.
std::optional<WorldPageVisit>& Visit() {
  static std::optional<WorldPageVisit> visit;
  return visit;
}

const bool kVisitReset = [] {
  engine::StaticState::OnReset([] { Visit().reset(); });
  return true;
}();

constexpr const char* kStoreKey = "makerStoreUrl";

// The address is read once, at the first page load that asks for it, so a press never looks up
// or parses a file in the middle of a frame.
std::optional<std::string>& CachedStoreUrl() {
  static std::optional<std::string> url;
  return url;
}

const bool kStoreUrlReset = [] {
  engine::StaticState::OnReset([] { CachedStoreUrl().reset(); });
  return true;
}();

}  // namespace

bool LevelExists(engine::World& world, int globalLevel) {
  return world.scenes().IndexOf(LevelSceneName(globalLevel)).has_value();
}

bool WorldHasLevels(engine::World& world, int worldNumber) {
  if (FindWorld(worldNumber) == nullptr) return false;
  for (int local = 1; local <= kLevelsPerWorld; ++local)
    if (LevelExists(world, GlobalLevelNumber(worldNumber, local))) return true;
  return false;
}

void ReturnToWorldPage(engine::World& world, int missingLevel, int worldNumber) {
  engine::Log::Debug(LevelSceneName(missingLevel) + " is not built: back to the " +
                     std::string(WorldName(worldNumber)) + " level page");
  // Past a world's last level the numbers run on into the next block of twenty, which the page
  // of the world being played counts on from; the line uses the number as the page shows it.
  const int local = missingLevel - LevelOffset(worldNumber);
  Visit() = WorldPageVisit{worldNumber, ComingSoonLine(local)};
  world.scenes().LoadScene(scenes::kMenuScene);
}

std::optional<WorldPageVisit> TakeWorldPageVisit() {
  std::optional<WorldPageVisit> visit = std::move(Visit());
  Visit().reset();
  return visit;
}

const std::optional<WorldPageVisit>& PendingWorldPageVisit() { return Visit(); }

std::string ComingSoonLine(int localLevel) {
  // Past a world's twentieth level there is no such button to name.
  if (localLevel > kLevelsPerWorld || localLevel < 1) return "More levels are coming soon";
  return "Level " + std::to_string(localLevel) + " is coming soon";
}

std::string MakerStoreUrl(engine::World& world) {
  if (CachedStoreUrl()) return *CachedStoreUrl();
  const std::optional<std::filesystem::path> file = world.content().FindFile("build.json");
  if (!file) return {};
  nlohmann::json j;
  std::string error;
  std::string url;
  if (!engine::SceneLoader::ParseFile(*file, j, error)) {
    engine::Log::Warning(error);
  } else if (j.is_object() && j.contains(kStoreKey) && j[kStoreKey].is_string()) {
    url = j[kStoreKey].get<std::string>();
  } else {
    engine::Log::Warning(file->string() + ": no \"" + kStoreKey + "\" address for the store page");
  }
  CachedStoreUrl() = url;
  return url;
}

void OpenMakerStore(engine::World& world) {
  const std::string url = MakerStoreUrl(world);
  if (!url.empty()) engine::Application::OpenURL(url);
}

}  // namespace game::navigation
