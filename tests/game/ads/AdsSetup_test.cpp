// A run that starts past the intro still gets the one ads object: AdsSetup copies the shipped
// template when no facade exists, and leaves a surviving facade alone.
#include "game/ads/AdsSetup.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsTypes.h"
#include "tests/support/WorldTest.h"

namespace {

class AdsSetupTest : public kstest::WorldTest {
 protected:
  engine::WorldConfig Config() const override {
    engine::WorldConfig config = WorldTest::Config();
    config.contentRoot = KS_CONTENT_DIR;  // the shipped ads template
    return config;
  }
  void SetUp() override {
    WorldTest::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterAdsTypes(types); });
  }
  void PlaceSetup() {
    world().CreateObject("AdsSetup").AddComponent<game::AdsSetup>();
    Frames(1);
  }
};

TEST_F(AdsSetupTest, AFirstSceneWithoutAdsGetsTheShippedAdsObjectOnce) {
  PlaceSetup();
  const auto facades = world().FindObjectsOfType<game::AdController>();
  ASSERT_EQ(facades.size(), 1u);
  EXPECT_EQ(game::AdController::instance.Get(), facades[0]);
  EXPECT_TRUE(facades[0]->useTestAds);
  game::AdmobManager* manager = game::AdmobManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->adController.Get(), facades[0]) << "the manager reads the facade beside it";
  // A later scene's setup finds the surviving facade.
  PlaceSetup();
  EXPECT_EQ(world().FindObjectsOfType<game::AdController>().size(), 1u);
}

}  // namespace
