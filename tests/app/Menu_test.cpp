// The main menu run by the real binary, headless, as a player taps through it: which worlds and
// levels a given saved progress lets them into, what the taps leave in the store, and what the
// menu, the world selection and the Park page look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Picture;
using apptest::ReadText;
using apptest::Rgb;
using apptest::ScratchDir;

const std::filesystem::path kScripts = std::filesystem::path(KS_FIXTURES_DIR) / "menu";

// One headless visit of the menu with a saved progress of its own.
class MenuVisit {
 public:
  MenuVisit(const std::string& script,
            const std::vector<std::pair<std::string, std::string>>& progress) {
    for (const auto& [key, value] : progress)
      EXPECT_TRUE(store_.Set(key, value)) << "seeding " << key;
    run_ =
        apptest::RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--scene", "MenuScene",
                              "--prefs", store_.path().string(), "--input",
                              (kScripts / script).string(), "--log", (dir_ / "run.log").string()},
                             dir_.path());
  }

  const apptest::BinaryResult& run() const { return run_; }
  std::string log() const { return ReadText(dir_ / "run.log"); }
  const ScratchDir& dir() const { return dir_; }

  /// The stored value of a key as `kickshot prefs get` prints it; nothing when absent.
  std::optional<std::string> Stored(const std::string& key) const { return store_.Get(key); }

 private:
  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
  apptest::BinaryResult run_;
};

struct Journey {
  const char* name;
  const char* script;
  std::vector<std::pair<std::string, std::string>> progress;  // seeded before the run
  std::vector<std::string> logged;                            // fragments the log must hold
  std::vector<std::string> notLogged;
  std::vector<std::pair<std::string, std::string>> stored;  // values after the run
};

TEST(Menu, EachSavedProgressOpensExactlyTheWorldsAndLevelsItShould) {
  ASSERT_TRUE(apptest::ArtBuilt("level_button.png")) << "build the 'assets' target";
  const std::vector<Journey> journeys = {
      {"a fresh install refuses the Snow world and Park level 2",
       "fresh_refusals.txt",
       {},
       {"Mode  is locked", "level is locked"},
       {"Loaded scene Level2"},
       {{"UnlockModes", "1"}, {"Unlock_ParkLevels", "1"}, {"SelectMode", "1"}}},
      {"Park level 1 plays on a fresh install",
       "park_level1.txt",
       {},
       {"Loaded scene Level1"},
       {"is locked"},
       {{"SelectMode", "1"}, {"SelectParkLevel", "1"}}},
      {"twenty Park levels open the Snow world, whose page starts at its first level",
       "snow_world.txt",
       {{"Unlock_ParkLevels", "20"}},
       {"unlock1", "lock length 20", "level is locked"},
       {"Mode  is locked", "Loaded scene Level"},
       {{"UnlockModes", "2"}, {"SelectMode", "2"}, {"Unlock_SnowLevels", "1"}}},
  };
  for (const Journey& j : journeys) {
    SCOPED_TRACE(j.name);
    MenuVisit visit(j.script, j.progress);
    ASSERT_EQ(visit.run().exitCode, 0) << visit.run().err;
    const std::string log = visit.log();
    EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    for (const std::string& line : j.logged)
      EXPECT_NE(log.find(line), std::string::npos) << "'" << line << "' missing from\n" << log;
    for (const std::string& line : j.notLogged)
      EXPECT_EQ(log.find(line), std::string::npos) << "'" << line << "' in\n" << log;
    for (const auto& [key, value] : j.stored) EXPECT_EQ(visit.Stored(key), value) << key;
  }
}

// The house colours of the generated art, loosely: the checks must survive small redraws.
enum class Look { Sky, Green, Cream, Blue, Gold };

bool Looks(Rgb c, Look look) {
  switch (look) {
    case Look::Sky:
      return c.b > 170 && c.b > c.r + 50;
    case Look::Green:
      return c.g > c.r + 40 && c.g > c.b + 40;
    case Look::Cream:
      return c.r > 220 && c.g > 200 && c.b > 170 && c.r >= c.b;
    case Look::Blue:
      return c.b > c.r + 60 && c.b > 150;
    case Look::Gold:
      return c.r > 170 && c.g > 120 && c.b < 110 && c.r > c.b + 80;
  }
  return false;
}

struct Spot {
  const char* picture;
  const char* what;
  int x, y;  // top-left pixels of a 1280 x 800 screenshot
  Look look;
  bool expected;
};

TEST(Menu, TheMenuTheWorldSelectionAndTheParkPageLookRight) {
  ASSERT_TRUE(apptest::ArtBuilt("level_button.png")) << "build the 'assets' target";
  MenuVisit visit("pictures.txt", {});
  ASSERT_EQ(visit.run().exitCode, 0) << visit.run().err;
  const std::vector<Spot> spots = {
      {"menu.png", "sky above the park at the left", 20, 250, Look::Sky, true},
      {"menu.png", "the green play button in the middle", 480, 440, Look::Green, true},
      {"worlds.png", "the cream world panel", 140, 640, Look::Cream, true},
      {"worlds.png", "a lock over the Snow world", 606, 480, Look::Gold, true},
      {"worlds.png", "no lock over the Park world", 266, 480, Look::Gold, false},
      {"park.png", "the blue button of level 1", 260, 300, Look::Blue, true},
      {"park.png", "no lock on level 1", 346, 386, Look::Gold, false},
      {"park.png", "a lock on level 2", 516, 388, Look::Gold, true},
      {"park.png", "the cream page frame between the rows", 640, 430, Look::Cream, true},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(std::string(s.picture) + ": " + s.what);
    Picture shot(visit.dir() / s.picture);
    ASSERT_TRUE(shot.ok()) << IMG_GetError();
    Rgb c = shot.At(s.x, s.y);
    EXPECT_EQ(Looks(c, s.look), s.expected) << "rgb " << c.r << " " << c.g << " " << c.b;
  }
}

}  // namespace
