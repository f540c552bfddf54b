#pragma once
// Every saved-progress key the game reads or writes. The spellings are part of the saved data of
// every installed copy ("Unlock_ParkLevels", "isMode2Lock" against "IsLevelLockM", "IsSound"):
// they must never be tidied up, or players lose their progress.
#include <string>
#include <string_view>

namespace game::keys {

// World flow: the world and level chosen last, and how far each world is open.
inline constexpr std::string_view kSelectMode = "SelectMode";
inline constexpr std::string_view kSelectParkLevel = "SelectParkLevel";
inline constexpr std::string_view kSelectSnowLevel = "SelectSnowLevel";
inline constexpr std::string_view kSelectDesertLevel = "SelectDesertLevel";
inline constexpr std::string_view kUnlockParkLevels = "Unlock_ParkLevels";
inline constexpr std::string_view kUnlockSnowLevels = "Unlock_SnowLevels";
inline constexpr std::string_view kUnlockDesertLevels = "Unlock_DesertLevels";
inline constexpr std::string_view kUnlockModes = "UnlockModes";
// The single-list level page keeps a count and a choice of its own.
inline constexpr std::string_view kUnlockLevels = "Unlock_Levels";
inline constexpr std::string_view kSelectLevel = "SelectLevel";
// The world-flow menu's sound switch: 0 sound on, 1 muted.
inline constexpr std::string_view kSound = "Sound";

// Shared by both flows.
inline constexpr std::string_view kScore = "Score";
inline constexpr std::string_view kTotalScore = "TotalScore";
// The sound manager's switch, "ON" or "OFF".
inline constexpr std::string_view kIsSound = "IsSound";

// Picked-object flow.
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kModeNo = "ModeNo";
inline constexpr std::string_view kIsMode2Lock = "isMode2Lock";
inline constexpr std::string_view kIsMode3Lock = "isMode3Lock";
// The one value of a lock key that means open; anything else, absence included, is locked.
inline constexpr std::string_view kUnlocked = "false";

/// "IsLevelLockM" + mode + "L" + global level number, both plain decimal as stored (mode 2,
/// level 22: "IsLevelLockM2L22"); out-of-range numbers name keys nobody writes.
inline std::string IsLevelLockKey(int mode, int globalLevel) {
  return "IsLevelLockM" + std::to_string(mode) + "L" + std::to_string(globalLevel);
}

}  // namespace game::keys
