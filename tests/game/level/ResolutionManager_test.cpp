// Screen fitting of the game camera, by screen size: which screens are left alone, and how far a
// narrower one widens the camera, raises it and lifts the off-screen indicator.
#include "game/level/ResolutionManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "tests/game/level/CameraLevel.h"

using engine::Object;

namespace {

struct ScreenCase {
  int width, height;
  bool fitted;
  float percentScale;  // only read for fitted screens
  bool raised;         // the camera moves up to y = percentScale
  const char* logged;  // the info line a fitted screen writes
};

std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ResolutionManagerTest : public kstest::CameraLevel,
                              public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ResolutionManagerTest, FitsTheGameCameraToTheScreen) {
  const ScreenCase& c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  MakeRig("Rig", {2, 1, 0});
  Object& indicator = world().CreateObject("Indicator");
  indicator.transform().SetPosition({0, 3, -2.53f});
  game::CameraManager* manager = nullptr;
  Object& camera = StagedMainCamera(&manager, 2);
  manager->arrowCam = &indicator;
  Wake(camera);

  Frames(3);
  auto* fitting = camera.GetComponent<game::ResolutionManager>();
  ASSERT_NE(fitting, nullptr);  // the camera adds it at start
  const float grow = c.fitted ? c.percentScale : 0;
  EXPECT_NEAR(camera.GetComponent<engine::Camera>()->orthographicSize, 5 + grow, 1e-4);
  EXPECT_NEAR(camera.transform().position().y, c.raised ? c.percentScale : 0, 1e-4);
  EXPECT_NEAR(indicator.transform().position().y, 3 + grow, 1e-4);
  EXPECT_NEAR(game::ResolutionManager::arrowYpos, grow, 1e-4);
  EXPECT_EQ(camera.transform().position().z, -10);
  if (c.fitted) {
    EXPECT_NEAR(fitting->percentScale, c.percentScale, 1e-4);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, c.logged));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResolutionManagerTest,
                         ::testing::Values(
                             // The design screen and the screens the scenes suit as they are.
                             ScreenCase{1280, 800, false}, ScreenCase{1280, 720, false},
                             ScreenCase{1024, 600, false}, ScreenCase{1920, 1200, false},
                             ScreenCase{480, 320, false}, ScreenCase{800, 480, false},
                             ScreenCase{854, 480, false},
                             // Wider than the design aspect.
                             ScreenCase{1920, 1080, false},
                             // Narrower: widened, raised and the indicator lifted.
                             ScreenCase{1024, 768, true, 0.833333f, true, "0.8333333"},
                             ScreenCase{2048, 1536, true, 0.833333f, true, "0.8333333"},
                             ScreenCase{1280, 1024, true, 0.78125f, true, "0.78125"},
                             ScreenCase{704, 800, true, 0.55f, true, "0.55"},
                             // So narrow that the camera is widened but not raised.
                             ScreenCase{640, 800, true, 0.5f, false, "0.5"}),
                         CaseName);

}  // namespace
