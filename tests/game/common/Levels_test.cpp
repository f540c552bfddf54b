/*
 * Checks how global level numbers map to a world and a number within it, and the fixed table of
 * worlds with its lookups. Both directions of the mapping are compared for the same cases, so
 * splitting and joining have to stay inverses, also outside the playable range.
 */
#include "game/common/Levels.h"

#include <gtest/gtest.h>

namespace {

TEST(Levels, GlobalNumbersSplitIntoWorldsOfTwenty) {
  struct Case {
    int global;
    int world;
    int local;
    const char* scene;
  };
  // The split has to round down: 0 gives world 0 and local 20, since (0 - 1) * 20 + 20 = 0, while
  // truncating division would put it in world 1.
  const std::vector<Case> cases = {
      {1, 1, 1, "Level1"},
      {7, 1, 7, "Level7"},
      {20, 1, 20, "Level20"},
      {21, 2, 1, "Level21"},
      {40, 2, 20, "Level40"},
      {41, 3, 1, "Level41"},
      {60, 3, 20, "Level60"},
      // What the next button after the last level asks for: a world and scene that do not exist.
      {61, 4, 1, "Level61"},
      {0, 0, 20, "Level0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global);
    EXPECT_EQ(game::WorldOfLevel(c.global), c.world);
    EXPECT_EQ(game::LocalLevelNumber(c.global), c.local);
    EXPECT_EQ(game::GlobalLevelNumber(c.world, c.local), c.global);
    EXPECT_EQ(game::LevelSceneName(c.global), c.scene);
  }
}

TEST(Levels, EachWorldHasItsNameKeysAndOffset) {
  struct Case {
    int number;
    std::string_view name;
    std::string_view selectKey;
    std::string_view countKey;
    int offset;
  };
  const std::vector<Case> cases = {
      {1, "Park", "SelectParkLevel", "Unlock_ParkLevels", 0},
      {2, "Snow", "SelectSnowLevel", "Unlock_SnowLevels", 20},
      {3, "Desert", "SelectDesertLevel", "Unlock_DesertLevels", 40},
  };
  // Fatal, because the loop indexes Worlds() by position in the case list.
  ASSERT_EQ(game::Worlds().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const game::WorldInfo* world = game::FindWorld(c.number);
    ASSERT_NE(world, nullptr);
    // Compares addresses: FindWorld hands out the table's own entry, not a copy.
    EXPECT_EQ(world, &game::Worlds()[i]) << "worlds run in order Park, Snow, Desert";
    EXPECT_EQ(world->name, c.name);
    EXPECT_EQ(game::WorldName(c.number), c.name);
    EXPECT_EQ(world->selectKey, c.selectKey);
    EXPECT_EQ(world->countKey, c.countKey);
    EXPECT_EQ(world->offset, c.offset);
    EXPECT_EQ(game::LevelOffset(c.number), c.offset);
  }
  // "SelectMode" on a fresh install, and a value nobody writes.
  for (int none : {0, 4, -1}) {
    EXPECT_EQ(game::FindWorld(none), nullptr);
    EXPECT_EQ(game::WorldName(none), "");
  }
}

}  // namespace
