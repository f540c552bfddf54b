#pragma once
// `kickshot sheet`: one picture of every level of the build list, each as a player first sees it
// (the frame in which the launcher first takes input, at 1280 x 800), labelled with its number,
// world, throws and the solver's window, a row (or rows) per world: Park, then Snow, then Desert.
// The window is read from the header line the solver writes at the top of each committed
// solution script ("... (window 36 px at 1280x800, ...)").
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

/// A tile: the level's picture scaled from 1280 x 800, with its label strip under it.
inline constexpr int kSheetTileWidth = 320, kSheetTileHeight = 200, kSheetLabelHeight = 28;
/// Tiles a row; a world with more levels goes on in the next row.
inline constexpr int kSheetColumns = 5;
/// Space around tiles, and the strip naming a world above its rows.
inline constexpr int kSheetGap = 8, kSheetWorldHeading = 34;

struct SheetTile {
  std::string level;
  int number = 0;
  int world = 0;  // 1 Park, 2 Snow, 3 Desert
  int throws = 0;
  std::optional<float> window;  // from the solution script; nothing without one
  bool drawn = false;           // the level came to its first throw and was drawn
};

/// The window in a solution script's header, nothing when the file or the figure is missing.
std::optional<float> SolutionWindow(const std::filesystem::path& script);

/// The label under a tile: "Level 4 · Park · 3 throws · window 36 px".
std::string SheetLabel(const SheetTile& tile);

/// Draws the sheet; exit status 0 when every level was drawn, 1 otherwise, 2 when the sheet
/// could not be written.
int RunSheetCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                    std::ostream& out, std::ostream& err);

}  // namespace app
