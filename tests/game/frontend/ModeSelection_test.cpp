// The world selection: "UnlockModes" set up when it is built, world locks, refused and accepted
// worlds and the level page each choice opens.
#include "game/frontend/ModeSelection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "tests/game/frontend/PagesScene.h"

namespace {

using engine::Object;

class ModeSelectionTest : public kstest::PagesScene {
 protected:
  // The selection panel as the menu scene holds it, its world pages shown until it starts.
  game::ModeSelection& MakeSelection(int lockCount = 3) {
    park_ = &Make("ParkLevelsPage");
    snow_ = &Make("SnowLevelsPage");
    desert_ = &Make("DesertLevelsPage");
    locks_ = MakeLocks(lockCount);
    Object& panel = world().CreateStagedObject("ModeSelectionPage");
    auto* selection = panel.AddComponent<game::ModeSelection>();
    selection->ParkLevelsPage = park_;
    selection->SnowLevelsPage = snow_;
    selection->DesertLevelsPage = desert_;
    selection->locksModes = locks_;
    world().Awaken(panel);
    return *selection;
  }

  std::string PagesShown() const {
    std::string out;
    for (const Object* o : {park_, snow_, desert_}) out += o->activeSelf() ? '1' : '0';
    return out;
  }

  Object *park_ = nullptr, *snow_ = nullptr, *desert_ = nullptr;
  std::vector<engine::Handle<engine::UiImage>> locks_;
};

TEST_F(ModeSelectionTest, BuildingAppliesTheWorldRuleAndDrawsTheLocks) {
  struct Case {
    std::optional<int> modes, park, snow;
    int modesAfter;
    int lockCount;
    std::string locksShown;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, std::nullopt, 1, 3, "011"},  // fresh install
      {std::nullopt, 20, std::nullopt, 2, 3, "001"},
      {1, 25, 20, 3, 3, "000"},
      // "UnlockModes" ahead of the level counts opens no page, so it hides no lock: a world looks
      // open exactly when a press opens it.
      {500, 3, 3, 500, 3, "011"},
      {500, 20, 20, 3, 3, "000"},  // the world rule writes 3 over a larger count
      {-2, 3, 3, 1, 3, "011"},  // a broken count is repaired: Park plays
      {3, 20, 20, 3, 2, "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("modes after " + std::to_string(c.modesAfter));
    Fresh();
    if (c.modes) prefs_.SetInt(game::keys::kUnlockModes, *c.modes);
    if (c.park) prefs_.SetInt(game::keys::kUnlockParkLevels, *c.park);
    if (c.snow) prefs_.SetInt(game::keys::kUnlockSnowLevels, *c.snow);
    MakeSelection(c.lockCount);
    EXPECT_EQ(prefs_.GetInt(game::keys::kUnlockModes), c.modesAfter);
    EXPECT_EQ(Shown(locks_), c.locksShown) << "drawn before the selection starts";
    EXPECT_EQ(PagesShown(), "111");
    Frames(1);
    EXPECT_EQ(PagesShown(), "000");
  }
}

TEST_F(ModeSelectionTest, ChoosingAWorldOpensItsPageOnlyWhenOpen) {
  struct Case {
    int modes, park, snow;
    int choice;
    bool refused;
    std::string pagesShown;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, 1, false, "100"},
      {1, 1, 0, 2, true, "000"},
      {2, 20, 0, 2, false, "010"},
      {3, 20, 20, 3, false, "001"},
      // Counted open but Snow is not far enough for the Desert page: a press that would store the
      // choice and open nothing is refused like any locked world.
      {3, 20, 0, 3, true, "000"},
      {9, 1, 0, 2, true, "000"},
      {3, 20, 20, 0, true, "000"},  // no world
      {3, 20, 20, 9, true, "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("choice " + std::to_string(c.choice));
    Fresh();
    game::ModeSelection& selection = MakeSelection();
    Frames(1);
    // Written after the selection is built, so the world rule does not tidy them up.
    prefs_.SetInt(game::keys::kUnlockModes, c.modes);
    prefs_.SetInt(game::keys::kUnlockParkLevels, c.park);
    prefs_.SetInt(game::keys::kUnlockSnowLevels, c.snow);
    prefs_.SetInt(game::keys::kSelectMode, 7);
    selection.SelectMode(c.choice);
    EXPECT_EQ(LogCount("Mode  is locked"), c.refused ? 1 : 0);
    EXPECT_EQ(prefs_.GetInt(game::keys::kSelectMode), c.refused ? 7 : c.choice);
    EXPECT_EQ(PagesShown(), c.pagesShown);
  }
}

TEST_F(ModeSelectionTest, ChoosingRedrawsTheLocksFromTheStore) {
  game::ModeSelection& selection = MakeSelection();
  EXPECT_EQ(Shown(locks_), "011");
  prefs_.SetInt(game::keys::kUnlockModes, 2);
  prefs_.SetInt(game::keys::kUnlockParkLevels, 20);
  selection.SelectMode(3);
  EXPECT_EQ(LogCount("Mode  is locked"), 1);
  EXPECT_EQ(Shown(locks_), "001");
}

}  // namespace
