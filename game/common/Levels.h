#pragma once
// Level numbering and scene names. A level is known everywhere by its global number N (1 to 60);
// the worlds Park, Snow and Desert (numbers 1, 2, 3, which the picked-object flow calls modes)
// hold twenty each, and a world's pages count locally from 1 to 20.
//
// Numbers are used as stored: a "SelectParkLevel" carried to 21 by the next button, or a
// "SelectMode" of 0, simply names a world or scene that does not exist. Nothing here clamps.
#include <span>
#include <string>
#include <string_view>

namespace game {

inline constexpr int kLevelsPerWorld = 20;
inline constexpr int kWorldCount = 3;
inline constexpr int kLevelCount = kLevelsPerWorld * kWorldCount;

inline constexpr int kParkWorld = 1;
inline constexpr int kSnowWorld = 2;
inline constexpr int kDesertWorld = 3;

/// What the world flow keeps about one world: its name, its keys and its number offset.
struct WorldInfo {
  int number = 0;
  std::string_view name;
  std::string_view selectKey;  // global number of the level started last in this world
  std::string_view countKey;   // how many of its levels are open, counted locally
  int offset = 0;              // global number = local number + offset
};

/// The world with that number (1 Park, 2 Snow, 3 Desert); nullptr for any other number.
const WorldInfo* FindWorld(int worldNumber);
/// The three worlds in order: Park, Snow, Desert.
std::span<const WorldInfo> Worlds();

/// The world that holds a global level number: 1 for 1..20, 2 for 21..40, 3 for 41..60, and on
/// in blocks of twenty either side (0 for -19..0, 4 for 61..80), which match no world.
int WorldOfLevel(int globalLevel);
/// The number of a level inside its world (or block of twenty), 1..20.
int LocalLevelNumber(int globalLevel);
/// What a world's local numbers are shifted by: 0, 20, 40 for Park, Snow, Desert.
int LevelOffset(int worldNumber);
/// Local number n of world w as a global number: n + 20(w - 1).
int GlobalLevelNumber(int worldNumber, int localLevel);
/// "Park", "Snow", "Desert"; empty for any other number.
std::string_view WorldName(int worldNumber);

/// The scene of a level: "Level" + N in plain decimal ("Level7", "Level60").
std::string LevelSceneName(int globalLevel);

namespace scenes {
inline constexpr std::string_view kMenuScene = "MenuScene";
// Both flows' level page: which page the scene holds is the scene's business.
inline constexpr std::string_view kLevelSelection = "LevelSelection";
inline constexpr std::string_view kModeSelection = "ModeSelection";
inline constexpr std::string_view kHelpPage = "HelpPage";
inline constexpr std::string_view kAboutPage = "AboutPage";
inline constexpr std::string_view kExitPage = "ExitPage";
}  // namespace scenes

}  // namespace game
