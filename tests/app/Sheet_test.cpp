// `kickshot sheet` on a small build list (tests/fixtures/sheet: Level1 and Level2 of the Park and
// a Snow level made here from Level1): one PNG with a row per world, each tile the level as the
// player first sees it and a label strip with the level's number, world, throws and the window
// from its solution script.
#include "app/Sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/app/BinaryRun.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Has;
using apptest::Picture;
using apptest::Rgb;
using apptest::ScratchDir;

const std::filesystem::path kSheetFixtures = std::filesystem::path(KS_FIXTURES_DIR) / "sheet";

std::filesystem::path SheetContent(const std::filesystem::path& dir) {
  const std::filesystem::path content = dir / "content";
  std::filesystem::copy(KS_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(kSheetFixtures / "build.json", content / "build.json",
                             std::filesystem::copy_options::overwrite_existing);
  // Level21 as Level1, so the Snow row's label tells its throws from the script's window.
  std::filesystem::copy_file(content / "scenes" / "Level1.json",
                             content / "scenes" / "Level21.json",
                             std::filesystem::copy_options::overwrite_existing);
  return content;
}

// Pixels of a block darker than the label strip's paper: the letters.
int DarkPixels(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += p.At(x, y).Brightness() < 120 ? 1 : 0;
  return n;
}

// How many different colours a block shows, coarsely: a drawn level has sky, grass, the kicker;
// an empty tile has one.
int Colours(const Picture& p, int x0, int y0, int x1, int y1) {
  std::set<int> seen;
  for (int y = y0; y < y1; y += 3)
    for (int x = x0; x < x1; x += 3) {
      const Rgb c = p.At(x, y);
      seen.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
    }
  return static_cast<int>(seen.size());
}

TEST(Sheet, DrawsEveryLevelOfTheBuildListByWorldWithItsLabel) {
  ScratchDir dir;
  const std::filesystem::path content = SheetContent(dir.path());
  const std::filesystem::path png = dir / "out" / "levels.png";
  const apptest::BinaryResult run = apptest::RunKickshot(
      {"sheet", "--content", content.string(), "--solutions",
       (kSheetFixtures / "solutions").string(), "--workers", "3", "--out", png.string()},
      dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // What each tile says, printed too.
  EXPECT_TRUE(Has(run.out, "Level1: Level 1 \u00b7 Park \u00b7 3 throws \u00b7 window 36 px"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "Level2: Level 2 \u00b7 Park \u00b7 4 throws \u00b7 window 12.5 px"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "Level21: Level 21 \u00b7 Snow \u00b7 3 throws \u00b7 window -"))
      << run.out;

  const Picture sheet(png);
  ASSERT_TRUE(sheet.ok());
  // Two worlds of one row each.
  const int cellW = app::kSheetTileWidth + app::kSheetGap;
  const int cellH = app::kSheetTileHeight + app::kSheetLabelHeight + app::kSheetGap;
  EXPECT_EQ(sheet.width(), app::kSheetGap + cellW * app::kSheetColumns);
  EXPECT_EQ(sheet.height(), app::kSheetGap + 2 * (app::kSheetWorldHeading + cellH));

  struct Tile {
    int column, row;
    bool filled;
  };
  // Park: Level1, Level2 and an empty place; Snow: Level21 at the start of its own row.
  const Tile tiles[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {0, 1, true}};
  for (const Tile& t : tiles) {
    SCOPED_TRACE(std::to_string(t.column) + "," + std::to_string(t.row));
    const int x = app::kSheetGap + cellW * t.column;
    const int y = app::kSheetGap + (t.row + 1) * app::kSheetWorldHeading + t.row * cellH;
    const int pictureColours =
        Colours(sheet, x, y, x + app::kSheetTileWidth, y + app::kSheetTileHeight);
    const int letters = DarkPixels(sheet, x, y + app::kSheetTileHeight, x + app::kSheetTileWidth,
                                   y + app::kSheetTileHeight + app::kSheetLabelHeight);
    if (t.filled) {
      EXPECT_GT(pictureColours, 20);
      // A label of some thirty letters.
      EXPECT_GT(letters, 300);
      // The sky at the top of a Park level at rest.
      const Rgb sky = sheet.At(x + app::kSheetTileWidth / 2, y + 40);
      EXPECT_GT(sky.b, sky.r) << sky.r << " " << sky.g << " " << sky.b;
    } else {
      EXPECT_EQ(pictureColours, 1);
      // No label either: the place is the sheet's background through and through.
      EXPECT_EQ(Colours(sheet, x, y, x + app::kSheetTileWidth,
                        y + app::kSheetTileHeight + app::kSheetLabelHeight),
                1);
    }
  }
  // The world headings: light letters on the dark strip above each world's row.
  for (int row = 0; row < 2; ++row) {
    const int y = app::kSheetGap + row * (app::kSheetWorldHeading + cellH);
    int light = 0;
    for (int yy = y; yy < y + app::kSheetWorldHeading; ++yy)
      for (int xx = 0; xx < 120; ++xx) light += sheet.At(xx, yy).Brightness() > 180 ? 1 : 0;
    EXPECT_GT(light, 50) << "heading of row " << row;
  }
}

TEST(Sheet, ReadsTheWindowFromTheSolutionScriptHeader) {
  EXPECT_EQ(app::SolutionWindow(kSheetFixtures / "solutions" / "Level2.txt"), 12.5f);
  EXPECT_EQ(app::SolutionWindow(kSheetFixtures / "solutions" / "Level99.txt"), std::nullopt);
  const apptest::BinaryResult extra =
      apptest::RunKickshot({"sheet", "--all"}, std::filesystem::temp_directory_path());
  EXPECT_EQ(extra.exitCode, 2);
  EXPECT_TRUE(Has(extra.err, "--all does not apply to 'kickshot sheet'")) << extra.err;
}

}  // namespace
