/*
 * Checks that a background's texture offset follows speed times the application's running time,
 * and which material receives it. Each test builds a background, sets its fields, lets the
 * fixture's Seconds run the world and then reads the offset back from the material. The UI cases
 * also cover the switch to the image's own material and the fallback when there is none.
 */
#include "game/frontend/BackGroundManager.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

class BackGroundManagerTest : public kstest::ServicesFixture {
 protected:
  // Fields are filled in after AddComponent, and tests may set isUiImage later still, so all of it
  // must be in place before the first call to Seconds.
  game::BackGroundManager& MakeBackground(float speed, const engine::MaterialPtr& material) {
    auto* bg = world().CreateObject("Background").AddComponent<game::BackGroundManager>();
    bg->scrollSpeed = speed;
    bg->rend = material;
    return *bg;
  }
  float OffsetX(const engine::MaterialPtr& m) const { return m->GetTextureOffset("_MainTex").x; }
};

TEST_F(BackGroundManagerTest, ScrollsAtItsSpeedInTextureWidthsASecond) {
  struct Case {
    float speed;
    float afterTwoSeconds;
  };
  // The offset is not wrapped into one texture width: 0.5 for two seconds gives 1, not 0, and a
  // negative speed gives a negative offset.
  const std::vector<Case> cases = {{0.5f, 1}, {0, 0}, {-0.25f, -0.5f}};
  std::vector<engine::MaterialPtr> materials;
  for (const Case& c : cases) {
    materials.push_back(std::make_shared<engine::Material>());
    MakeBackground(c.speed, materials.back());
  }
  Seconds(2);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NEAR(OffsetX(materials[i]), cases[i].afterTwoSeconds, 1e-4) << cases[i].speed;
    EXPECT_EQ(materials[i]->GetTextureOffset("_MainTex").y, 0);
  }
}

TEST_F(BackGroundManagerTest, CarriesOnFromTheApplicationsTimeAndHoldsWhilePaused) {
  Seconds(3);  // an earlier scene ran for three seconds
  auto material = std::make_shared<engine::Material>();
  game::BackGroundManager& bg = MakeBackground(0.5f, material);
  Seconds(1);
  // Four seconds in all at 0.5 give 2; counting from the background's creation would give 0.5.
  EXPECT_NEAR(OffsetX(material), 2, 1e-4) << "not restarted at 0 by the new scene";
  // With a time scale of 0 the next second adds nothing; otherwise the offset would reach 2.5.
  world().time().SetTimeScale(0);
  Seconds(1);
  EXPECT_NEAR(OffsetX(material), 2, 1e-4);
  EXPECT_NEAR(bg.appliedOffset(), 2, 1e-4);
}

TEST_F(BackGroundManagerTest, AUiBackgroundScrollsTheMaterialOfItsOwnImage) {
  auto imageLook = std::make_shared<engine::Material>();
  auto sceneLook = std::make_shared<engine::Material>();
  game::BackGroundManager& bg = MakeBackground(0.25f, sceneLook);
  bg.isUiImage = true;
  bg.object().AddComponent<engine::UiImage>()->material = imageLook;
  Seconds(2);
  EXPECT_NEAR(OffsetX(imageLook), 0.5f, 1e-4);
  EXPECT_EQ(OffsetX(sceneLook), 0) << "the scene's own material is left where it was";
  // The component's rend now points at the image's material, replacing the one the scene gave it.
  EXPECT_EQ(bg.rend, imageLook);
}

TEST_F(BackGroundManagerTest, AUiBackgroundWithoutAMaterialWarnsAndKeepsTheScenesOne) {
  auto sceneLook = std::make_shared<engine::Material>();
  game::BackGroundManager& bg = MakeBackground(0.5f, sceneLook);
  bg.isUiImage = true;
  // The image is there but its material is null, which is the case that logs the warning and falls
  // back to rend.
  bg.object().AddComponent<engine::UiImage>();
  Seconds(1);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "UI image has no material"));
  EXPECT_NEAR(OffsetX(sceneLook), 0.5f, 1e-4);
}

TEST_F(BackGroundManagerTest, WithoutAMaterialItKeepsCountingButDrawsNothing) {
  game::BackGroundManager& bg = MakeBackground(1, nullptr);
  // Neither source yields a material, so the offset can only be read from the component: 1 a
  // second for one second.
  bg.isUiImage = true;  // and no UI image on the object either
  Seconds(1);
  EXPECT_NEAR(bg.appliedOffset(), 1, 1e-4);
}

}  // namespace
