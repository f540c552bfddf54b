// Stars as a player earns and sees them, through the real binary: a win's stars by the throws it
// took (misses cost a throw, a pass to a teammate does not), on the complete page of either flow;
// the best of them kept in the store, never lowered by a worse win; and the level buttons and
// world cards that show them later. The winning throws are the committed solution scripts; a
// miss is a pull too short to reach anything, played before them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::ScratchDir;
using apptest::Seen;

const std::filesystem::path kSolutions = std::filesystem::path(KS_CONTENT_DIR) / "solutions";

// A pull of a few pixels: the ball drops at the kicker's feet and the throw is spent.
const std::string kMiss =
    "0.3 wait ready\n0 down 500 400\n0.05 move 494 400\n0.1 move 490 400\n0.2 up\n";

// The level's committed win after `misses` missed throws, with a dump of the complete page once
// it is up instead of the script's own early end.
std::string WinAfterMisses(const std::string& level, int misses) {
  std::string script;
  for (int i = 0; i < misses; ++i) script += kMiss;
  std::istringstream solution(ReadText(kSolutions / (level + ".txt")));
  bool first = true;
  for (std::string line; std::getline(solution, line);) {
    if (line.empty() || line[0] == '#' || line.find(" quit") != std::string::npos) continue;
    // After a miss the times count on from its release: the win's first wait comes after it.
    if (first && misses > 0 && line.rfind("0 wait ready", 0) == 0) line = "0.3 wait ready";
    first = false;
    script += line + "\n";
  }
  return script + "9.5 dump page.json\n9.6 quit\n";
}

void Seed(const std::filesystem::path& store, const std::map<std::string, int>& values) {
  engine::Prefs prefs(store, std::chrono::hours(1));
  for (const auto& [key, value] : values) prefs.SetInt(key, value);
  ASSERT_TRUE(prefs.Save());
}

std::optional<int> Stored(const std::filesystem::path& store, const std::string& key) {
  engine::Prefs prefs(store, std::chrono::hours(1));
  if (!prefs.HasKey(key)) return std::nullopt;
  return prefs.GetInt(key);
}

// The first dumped object of that name, wherever it is, with its path.
const nlohmann::json* FindNamed(const nlohmann::json& objects, const std::string& name,
                                std::string& path, const std::string& at = "") {
  for (const nlohmann::json& o : objects) {
    const std::string here =
        at.empty() ? o["name"].get<std::string>() : at + "/" + o["name"].get<std::string>();
    if (o["name"] == name) {
      path = here;
      return &o;
    }
    if (o.contains("children"))
      if (const nlohmann::json* found = FindNamed(o["children"], name, path, here)) return found;
  }
  return nullptr;
}

// The pictures of the complete page's three stars, first to third, as the dump names them.
std::vector<std::string> StarPictures(const nlohmann::json& dump, const std::string& page) {
  std::string pagePath;
  const nlohmann::json* found =
      dump.is_object() ? FindNamed(dump["objects"], page, pagePath) : nullptr;
  if (!found) return {"no " + page};
  std::vector<std::string> out;
  for (const std::string star : {"Star1", "Star2", "Star3"}) {
    std::string starPath;
    if (!FindNamed((*found)["children"], star, starPath, pagePath)) {
      out.push_back("absent");
      continue;
    }
    const std::string ui = Seen(dump, starPath, "Image.sprite");
    out.push_back(ui.rfind("no ", 0) == 0 ? Seen(dump, starPath, "SpriteRenderer.sprite") : ui);
  }
  return out;
}

struct Won {
  std::string log;
  nlohmann::json dump;
  std::optional<int> kept;
};

Won Play(const ScratchDir& dir, const std::string& flow, const std::string& level, int misses,
         const std::string& key) {
  const std::filesystem::path script = dir.Write("win.txt", WinAfterMisses(level, misses));
  const apptest::BinaryResult r =
      apptest::RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--flow", flow, "--scene",
                            level, "--input", script.string(), "--log", (dir / "run.log").string(),
                            "--prefs", (dir / "prefs.db").string(), "--seconds", "60"},
                           dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Won won;
  won.log = ReadText(dir / "run.log");
  const std::string dumped = ReadText(dir / "page.json");
  won.dump = dumped.empty() ? nlohmann::json() : nlohmann::json::parse(dumped);
  won.kept = Stored(dir / "prefs.db", key);
  return won;
}

const std::string kLit = "star_full", kDim = "star_empty";

TEST(StarsRuns, AWinEarnsStarsByTheThrowsItCostAndThePageShowsThem) {
  struct Case {
    std::string what, flow, level;
    int misses;
    std::string logLine;
    int stars;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"the first throw",
       "world",
       "Level1",
       0,
       "stars 3 for level 1 won on throw 1, a new best",
       3,
       {kLit, kLit, kLit}},
      {"the third throw of three",
       "world",
       "Level1",
       2,
       "stars 1 for level 1 won on throw 3, a new best",
       1,
       {kLit, kDim, kDim}},
      // Level3's win is a pass to the teammate and the teammate's lob: the pass is free.
      {"a pass and the teammate's goal",
       "world",
       "Level3",
       0,
       "stars 3 for level 3 won on throw 1, a new best",
       3,
       {kLit, kLit, kLit}},
      {"the second throw, in the picked-object flow",
       "picked",
       "Level1",
       1,
       "stars 2 for level 1 won on throw 2, a new best",
       2,
       {kLit, kLit, kDim}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string number = c.level.substr(5);
    const Won won = Play(dir, c.flow, c.level, c.misses, "Stars_L" + number);
    EXPECT_TRUE(Has(won.log, c.logLine)) << won.log;
    EXPECT_EQ(won.kept, c.stars);
    EXPECT_EQ(StarPictures(won.dump, "LevelCompletePage"), c.shown);
  }
}

TEST(StarsRuns, OnlyABetterWinChangesTheKeptStars) {
  struct Case {
    std::string what;
    int kept;
    int misses;
    int keptAfter;
    std::string logLine;
  };
  const std::vector<Case> cases = {
      {"a worse win", 3, 2, 3, "stars 1 for level 1 won on throw 3\n"},
      {"an equal win", 2, 1, 2, "stars 2 for level 1 won on throw 2\n"},
      {"a better win", 1, 0, 3, "stars 3 for level 1 won on throw 1, a new best"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    Seed(dir / "prefs.db", {{"Stars_L1", c.kept}});
    const Won won = Play(dir, "world", "Level1", c.misses, "Stars_L1");
    EXPECT_TRUE(Has(won.log, c.logLine)) << won.log;
    EXPECT_EQ(won.kept, c.keptAfter);
  }
}

// A store where levels 1 to 3 of the Park were won with three, two and one stars and Snow's
// first with three: the world cards add them up, the Park buttons show each level's best, and a
// level never won shows none.
TEST(StarsRuns, WorldCardsAndLevelButtonsShowTheBestStars) {
  ScratchDir dir;
  Seed(dir / "prefs.db", {{"Stars_L1", 3},
                          {"Stars_L2", 2},
                          {"Stars_L3", 1},
                          {"Stars_L21", 3},
                          {"Unlock_ParkLevels", 5}});
  const std::filesystem::path script =
      dir.Write("pages.txt",
                "1.0 tap PlayBtn\n2.5 dump worlds.json\n3.0 tap ParkBtn\n4.5 dump park.json\n"
                "5 quit\n");
  const apptest::BinaryResult r = apptest::RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--scene", "MenuScene", "--input",
       script.string(), "--prefs", (dir / "prefs.db").string(), "--seconds", "6"},
      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json worlds = nlohmann::json::parse(ReadText(dir / "worlds.json"));
  const nlohmann::json park = nlohmann::json::parse(ReadText(dir / "park.json"));
  const std::string cards = "Canvas/ModeSelectionPage/WorldsFrame/";
  EXPECT_EQ(Seen(worlds, cards + "ParkBtn/ParkStars/Count", "Text.text"), "6/60");
  EXPECT_EQ(Seen(worlds, cards + "SnowBtn/SnowStars/Count", "Text.text"), "3/60");
  EXPECT_EQ(Seen(worlds, cards + "DesertBtn/DesertStars/Count", "Text.text"), "0/60");

  struct Button {
    int level;
    std::string active;
    std::vector<std::string> shown;
  };
  const std::vector<Button> buttons = {
      {1, "true", {kLit, kLit, kLit}},
      {2, "true", {kLit, kLit, kDim}},
      {3, "true", {kLit, kDim, kDim}},
      {4, "false", {}},  // open, never won
      {9, "false", {}},  // locked
  };
  for (const Button& b : buttons) {
    const std::string row = "Canvas/ParkLevelsPage/ParkSlides/ParkSet1/ParkLevel" +
                            std::to_string(b.level) + "/ParkLevel" + std::to_string(b.level) +
                            "Stars";
    EXPECT_EQ(Seen(park, row, "active"), b.active) << row;
    for (size_t i = 0; i < b.shown.size(); ++i)
      EXPECT_EQ(Seen(park, row + "/Star" + std::to_string(i + 1), "Image.sprite"), b.shown[i])
          << row << " star " << i + 1;
  }
}

// The picked-object flow's level page shows the same stars: they belong to the level.
TEST(StarsRuns, ThePickedLevelPageShowsEachLevelsBestStars) {
  ScratchDir dir;
  Seed(dir / "prefs.db", {{"ModeNo", 2}, {"Stars_L21", 2}, {"Stars_L1", 3}});
  const std::filesystem::path script = dir.Write("page.txt", "1.0 dump page.json\n1.1 quit\n");
  const apptest::BinaryResult r = apptest::RunKickshot(
      {"--headless", "--content", KS_CONTENT_DIR, "--flow", "picked", "--scene", "LevelSelection",
       "--input", script.string(), "--prefs", (dir / "prefs.db").string(), "--seconds", "2"},
      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json page = nlohmann::json::parse(ReadText(dir / "page.json"));
  // Mode 2's first button is level 21 of the game; level 1's three stars are mode 1's.
  EXPECT_EQ(Seen(page, "1/Stars", "active"), "true");
  EXPECT_EQ(Seen(page, "1/Stars/Star2", "SpriteRenderer.sprite"), kLit);
  EXPECT_EQ(Seen(page, "1/Stars/Star3", "SpriteRenderer.sprite"), kDim);
  EXPECT_EQ(Seen(page, "2/Stars", "active"), "false");
}

}  // namespace
