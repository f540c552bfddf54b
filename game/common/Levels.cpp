/*
 * Maps global level numbers to worlds and back, by a fixed table for the real worlds and by plain
 * arithmetic for any number. Only the table lookups reject an unknown world.
 */
#include "game/common/Levels.h"

#include <array>

#include "game/common/Keys.h"

namespace game {
namespace {

// Each offset must equal LevelOffset of its world number, as both express the same shift.
constexpr std::array<WorldInfo, kWorldCount> kWorlds = {{
    {kParkWorld, "Park", keys::kSelectParkLevel, keys::kUnlockParkLevels, 0},
    {kSnowWorld, "Snow", keys::kSelectSnowLevel, keys::kUnlockSnowLevels, kLevelsPerWorld},
    {kDesertWorld, "Desert", keys::kSelectDesertLevel, keys::kUnlockDesertLevels,
     2 * kLevelsPerWorld},
}};

// Rounds toward minus infinity, so that level 0 falls in the block before Park, not in Park.
int FloorDiv(int value, int divisor) {
  // Integer division truncates toward zero: for level 0, -1 / 20 gives 0 with remainder -1, so one
  // is subtracted and WorldOfLevel returns 0.
  const int quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

const WorldInfo* FindWorld(int worldNumber) {
  for (const WorldInfo& world : kWorlds) {
    if (world.number == worldNumber) return &world;
  }
  return nullptr;
}

std::span<const WorldInfo> Worlds() { return kWorlds; }

int WorldOfLevel(int globalLevel) { return FloorDiv(globalLevel - 1, kLevelsPerWorld) + 1; }

int LocalLevelNumber(int globalLevel) {
  // Level 21 is in world 2 with offset 20, so local 1; level 0 has offset -20, so local 20.
  return globalLevel - LevelOffset(WorldOfLevel(globalLevel));
}

int LevelOffset(int worldNumber) { return kLevelsPerWorld * (worldNumber - 1); }

int GlobalLevelNumber(int worldNumber, int localLevel) {
  return localLevel + LevelOffset(worldNumber);
}

std::string_view WorldName(int worldNumber) {
  const WorldInfo* world = FindWorld(worldNumber);
  return world != nullptr ? world->name : std::string_view();
}

std::string LevelSceneName(int globalLevel) { return "Level" + std::to_string(globalLevel); }

}  // namespace game
