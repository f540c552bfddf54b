/*
 * Checks that the rating request opens the Android address the component holds, and that the
 * newest component is the one reached through its static instance. Each test builds its own
 * objects in the fixture's world, then reads the outcome from process-wide state: the last opened
 * address, the log and the instance.
 */
#include "game/frontend/RateManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/frontend/ShareManager.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

using RateManagerTest = kstest::ServicesFixture;

TEST_F(RateManagerTest, RatingOpensTheAndroidStorePage) {
  auto* rate = world().CreateObject("RateManager").AddComponent<game::RateManager>();
  // The two addresses differ, so opening the wrong platform's page would fail the check.
  rate->androidAppStoreUrl = "market://details?id=com.example.kick";
  rate->iOSAppStoreUrl = "https://apps.apple.com/app/id1";
  const engine::OperationInfo* op = rate->type()->FindOperation("rateGame");
  ASSERT_NE(op, nullptr);
  op->call(*rate, 0);  // as the scene's button calls it
  EXPECT_EQ(engine::Application::lastOpenedUrl(), "market://details?id=com.example.kick");
  EXPECT_TRUE(engine::Log::Contains("Opening market://details?id=com.example.kick"));
}

TEST_F(RateManagerTest, TheDefaultAddressIsAStorePageThatOpens) {
  world().CreateObject("RateManager").AddComponent<game::RateManager>()->rateGame();
  // A component built outside the world supplies the expected default, so the address is not
  // repeated here.
  EXPECT_EQ(engine::Application::lastOpenedUrl(), game::RateManager{}.androidAppStoreUrl);
}

TEST_F(RateManagerTest, TheLastHolderCreatedIsTheInstance) {
  auto* firstRate = world().CreateObject("A").AddComponent<game::RateManager>();
  auto* firstShare = world().CreateObject("A").AddComponent<game::ShareManager>();
  EXPECT_EQ(game::RateManager::instance.Get(), firstRate);
  EXPECT_EQ(game::ShareManager::instance.Get(), firstShare);
  auto* secondRate = world().CreateObject("B").AddComponent<game::RateManager>();
  auto* secondShare = world().CreateObject("B").AddComponent<game::ShareManager>();
  EXPECT_EQ(game::RateManager::instance.Get(), secondRate);
  EXPECT_EQ(game::ShareManager::instance.Get(), secondShare);
  world().Destroy(secondRate->object());
  Frames(1);
  // The first holder still exists, yet the instance becomes null rather than falling back to it.
  EXPECT_EQ(game::RateManager::instance.Get(), nullptr) << "never a dangling holder";
}

}  // namespace
