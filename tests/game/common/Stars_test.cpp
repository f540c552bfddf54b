// The stars rule and the kept best, on a real store: what a win earns by the throw it came on,
// what the store keeps of repeated wins, and the world totals the world cards show.
#include "game/common/Stars.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace {

TEST(Stars, AWinEarnsByTheThrowItCameOnAndTheLevelsThrows) {
  struct Case {
    int throwsUsed;
    int levelThrows;
    int stars;
  };
  const std::vector<Case> cases = {
      // The game's own levels give two to four throws: first three, second two, later one.
      {1, 2, 3},
      {2, 2, 2},
      {1, 3, 3},
      {2, 3, 2},
      {3, 3, 1},
      {1, 4, 3},
      {2, 4, 2},
      {3, 4, 1},
      {4, 4, 1},
      // A level with many throws keeps two stars through the first half of them, rounded up.
      {7, 14, 2},
      {8, 14, 1},
      {5, 9, 2},
      {6, 9, 1},
      // A one-throw level can only be won on its first.
      {1, 1, 3},
      // Nothing below a first throw: a count that says less is the first throw.
      {0, 3, 3},
      {-2, 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::StarsForThrows(c.throwsUsed, c.levelThrows), c.stars)
        << "throw " << c.throwsUsed << " of " << c.levelThrows;
}

class StarsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kickshot-stars-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path file() const { return dir_ / "progress.db"; }

 private:
  std::filesystem::path dir_;
};

TEST_F(StarsStore, OnlyABetterWinIsKeptAndItLastsAcrossRuns) {
  {
    engine::Prefs store(file(), std::chrono::hours(1));
    EXPECT_EQ(game::BestStars(store, 7), 0) << "never completed";
    EXPECT_TRUE(game::KeepBestStars(store, 7, 2));
    EXPECT_FALSE(game::KeepBestStars(store, 7, 1)) << "a worse win";
    EXPECT_FALSE(game::KeepBestStars(store, 7, 2)) << "an equal win";
    EXPECT_EQ(game::BestStars(store, 7), 2);
    EXPECT_TRUE(game::KeepBestStars(store, 7, 3));
    EXPECT_FALSE(game::KeepBestStars(store, 7, 9)) << "no more than three";
    ASSERT_TRUE(store.Save());
  }
  engine::Prefs store(file(), std::chrono::hours(1));
  EXPECT_EQ(store.GetInt("Stars_L7"), 3);
  EXPECT_FALSE(store.HasKey("Stars_L8"));
  EXPECT_EQ(game::StarsKey(60), "Stars_L60");
}

TEST_F(StarsStore, ValuesAHandLeftReadAsTheNearestStars) {
  engine::Prefs store(file(), std::chrono::hours(1));
  struct Case {
    std::string key;
    bool asText;
    int number;
    std::string text;
    int read;
  };
  const std::vector<Case> cases = {
      {"Stars_L1", false, 9, "", 3},  {"Stars_L2", false, -4, "", 0},
      {"Stars_L3", true, 0, "2", 2},  {"Stars_L4", true, 0, "two", 0},
      {"Stars_L5", true, 0, "2x", 0},
  };
  for (const Case& c : cases) {
    if (c.asText)
      store.SetString(c.key, c.text);
    else
      store.SetInt(c.key, c.number);
    EXPECT_EQ(game::BestStars(store, std::stoi(c.key.substr(7))), c.read) << c.key;
  }
  // A better win writes its number over a text value.
  EXPECT_TRUE(game::KeepBestStars(store, 3, 3));
  EXPECT_EQ(store.GetInt("Stars_L3"), 3);
}

TEST_F(StarsStore, AWorldsTotalIsItsTwentyLevelsBestStars) {
  engine::Prefs store(file(), std::chrono::hours(1));
  for (int level : {1, 20}) game::KeepBestStars(store, level, 3);
  game::KeepBestStars(store, 21, 2);  // Snow's first
  game::KeepBestStars(store, 60, 1);  // Desert's last
  game::KeepBestStars(store, 61, 3);  // past the last level: no world's
  EXPECT_EQ(game::WorldStars(store, 1), 6);
  EXPECT_EQ(game::WorldStars(store, 2), 2);
  EXPECT_EQ(game::WorldStars(store, 3), 1);
  EXPECT_EQ(game::WorldStars(store, 4), 0);
  for (int level = 41; level <= 60; ++level) game::KeepBestStars(store, level, 3);
  EXPECT_EQ(game::WorldStars(store, 3), game::kStarsPerWorld);
}

}  // namespace
