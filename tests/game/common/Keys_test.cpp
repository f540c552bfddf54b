/*
 * Pins the lock key's text: both numbers go in as plain decimals, in argument order, without
 * padding or shift.
 */
#include "game/common/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Keys, LevelLockKeysUseTheNumbersAsStored) {
  EXPECT_EQ(game::keys::IsLevelLockKey(2, 22), "IsLevelLockM2L22");
  EXPECT_EQ(game::keys::IsLevelLockKey(1, 21), "IsLevelLockM1L21");
  EXPECT_EQ(game::keys::IsLevelLockKey(0, 0), "IsLevelLockM0L0");
  EXPECT_EQ(game::keys::IsLevelLockKey(3, 61), "IsLevelLockM3L61");
}

}  // namespace
