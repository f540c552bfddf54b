#include "game/common/Stars.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/common/Levels.h"

namespace game {
namespace {

constexpr std::string_view kStarsKeyPrefix = "Stars_L";

// The first bookkeeper's throw count anywhere in scene or template data: as a component of its
// own, or as the override a level puts on its rig's bookkeeper.
std::optional<int> ThrowsIn(const nlohmann::json& j) {
  if (j.is_object()) {
    const auto type = j.find("type");
    const auto throws = j.find("noOfBallToThrough");
    if (type != j.end() && *type == "GameManager" && throws != j.end() &&
        throws->is_number_integer())
      return throws->get<int>();
    for (const auto& [key, value] : j.items())
      if (std::optional<int> found = ThrowsIn(value)) return found;
  } else if (j.is_array()) {
    for (const auto& value : j)
      if (std::optional<int> found = ThrowsIn(value)) return found;
  }
  return std::nullopt;
}

void TemplatesIn(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    const auto name = j.find("template");
    if (name != j.end() && name->is_string()) out.push_back(name->get<std::string>());
    for (const auto& [key, value] : j.items()) TemplatesIn(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) TemplatesIn(value, out);
  }
}

std::optional<nlohmann::json> ReadData(const engine::World& world, std::string_view folder,
                                       std::string_view name) {
  const auto file = world.content().Find(folder, name, {".json"});
  if (!file) return std::nullopt;
  nlohmann::json j;
  std::string error;
  if (!engine::SceneLoader::ParseFile(*file, j, error)) return std::nullopt;
  return j;
}

}  // namespace

int StarsForThrows(int throwsUsed, int levelThrows) {
  if (throwsUsed <= 1) return 3;
  const int firstHalf = std::max(2, (levelThrows + 1) / 2);
  return throwsUsed <= firstHalf ? 2 : 1;
}

std::string StarsKey(int globalLevel) {
  return std::string(kStarsKeyPrefix) + std::to_string(globalLevel);
}

int BestStars(const engine::Prefs& prefs, int globalLevel) {
  const std::optional<engine::Prefs::Entry> kept = prefs.Lookup(StarsKey(globalLevel));
  if (!kept) return 0;
  int stars = kept->intValue;
  // A count carried in as text ("2") counts as its number, as every other count of the store;
  // text that is no whole number counts as no stars.
  if (kept->isString) {
    const std::string& text = kept->stringValue;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, stars);
    if (text.empty() || error != std::errc() || stop != end) stars = 0;
  }
  return std::clamp(stars, 0, kMaxStars);
}

bool KeepBestStars(engine::Prefs& prefs, int globalLevel, int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  if (stars <= BestStars(prefs, globalLevel)) return false;
  return prefs.SetInt(StarsKey(globalLevel), stars);
}

int WorldStars(const engine::Prefs& prefs, int world) {
  if (!FindWorld(world)) return 0;
  int total = 0;
  for (int local = 1; local <= kLevelsPerWorld; ++local)
    total += BestStars(prefs, GlobalLevelNumber(world, local));
  return total;
}

// The bookkeeper counts throws down and keeps no note of where it started, so the start is read
// where the level states it: the scene's override of its rig, else the rig's template.
std::optional<int> LevelThrowsAtStart(engine::World& world) {
  const std::string& scene = world.scenes().activeScene();
  const std::optional<nlohmann::json> data = ReadData(world, "scenes", scene);
  if (!data) return std::nullopt;
  if (std::optional<int> throws = ThrowsIn(*data)) return throws;
  std::vector<std::string> templates;
  TemplatesIn(*data, templates);
  for (const std::string& name : templates) {
    if (const std::optional<nlohmann::json> rig = ReadData(world, "templates", name))
      if (std::optional<int> throws = ThrowsIn(*rig)) return throws;
  }
  return std::nullopt;
}

std::optional<int> LevelInPlay(engine::World& world) {
  const std::string& scene = world.scenes().activeScene();
  for (int level = 1; level <= kLevelCount; ++level)
    if (scene == LevelSceneName(level)) return level;
  return std::nullopt;
}

std::optional<WonStars> StarsOfThisWin(engine::World& world, int left) {
  const std::optional<int> level = LevelInPlay(world);
  if (!level) return std::nullopt;
  const int start = LevelThrowsAtStart(world).value_or(left);
  WonStars won;
  won.level = *level;
  // The goal's own throw is never taken from the count; every miss before it was.
  won.throwsUsed = std::max(1, start - left + 1);
  won.stars = StarsForThrows(won.throwsUsed, start);
  return won;
}

}  // namespace game
