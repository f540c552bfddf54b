#pragma once
// Where a player goes when a page asks for a level: the levels that are built so far, the way
// back to a world's level page when the level asked for is not, and the maker's store page.
//
// Sixty levels are planned and fewer are built. A level that is open by the player's progress
// but has no scene yet must never strand the player on a page whose button does nothing (or,
// worse, moves a stored key on every press): the pages ask here first, and a level that is not
// built takes the player to the level page of the world being played, with a line saying so.
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace game::navigation {

/// Whether the level's scene ("Level" + N) is in the build list.
bool LevelExists(engine::World& world, int globalLevel);
/// Whether any of the world's twenty levels is built; false for a number that is no world.
bool WorldHasLevels(engine::World& world, int worldNumber);

/// What the menu opens on arrival instead of its main content: a world's level page, and the line
/// the page shows the player on opening it.
struct WorldPageVisit {
  int world = 0;
  std::string notice;
};

/// For a level that is not built: nothing is stored, the menu scene is loaded and the menu opens
/// the level page of `worldNumber` (the world being played) with a coming-soon line.
void ReturnToWorldPage(engine::World& world, int missingLevel, int worldNumber);
/// The visit asked for by the last level request that could not be played, once: the menu takes
/// it as it starts. Empty when there is none.
std::optional<WorldPageVisit> TakeWorldPageVisit();
/// The visit waiting for the menu, left in place.
const std::optional<WorldPageVisit>& PendingWorldPageVisit();
/// The line shown for a level that is not built yet: "Level 4 is coming soon", or "More levels
/// are coming soon" past a world's twentieth.
std::string ComingSoonLine(int localLevel);

/// The maker's store page, one address for the whole game: "makerStoreUrl" of content/build.json,
/// beside the scene list, so the menu and the result pages can never point at different pages.
/// Empty (with a warning) when the build list names none.
std::string MakerStoreUrl(engine::World& world);
/// Opens the maker's store page, when the build list names one.
void OpenMakerStore(engine::World& world);

}  // namespace game::navigation
