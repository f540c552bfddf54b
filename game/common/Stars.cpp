#include "game/common/Stars.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/common/Levels.h"
#include "game/level/HintKeys.h"

namespace game {
namespace {

constexpr std::string_view kStarsKeyPrefix = "Stars_L";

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

std::optional<int> LevelInPlay(engine::World& world) {
  const std::string& scene = world.scenes().activeScene();
  for (int level = 1; level <= kLevelCount; ++level)
    if (scene == LevelSceneName(level)) return level;
  return std::nullopt;
}

std::optional<WonStars> StarsOfThisWin(engine::World& world, int left, int start) {
  const std::optional<int> level = LevelInPlay(world);
  if (!level) return std::nullopt;
  start = std::max(start, left);
  WonStars won;
  won.level = *level;
  // The goal's own throw is never taken from the count; every miss before it was.
  won.throwsUsed = std::max(1, start - left + 1);
  won.stars = StarsForThrows(won.throwsUsed, start);
  // A win after the whole solution was shown is the demonstration's more than the player's.
  if (const engine::Prefs* prefs = engine::Prefs::Instance();
      prefs && hints::HintsTaken(*prefs, won.level) >= hints::kSteps)
    won.stars = std::min(won.stars, kMaxStarsAfterSolutionShown);
  return won;
}

}  // namespace game
