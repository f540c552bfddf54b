// Screen fitting of a scene camera other than the game camera: only its own camera widens, and
// the 2048 x 1536 tablet gets a fixed widening of 1.
#include "game/level/CamAdjuster.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/game/level/CameraLevel.h"

namespace {

// One screen size and how much it must add to an orthographic size that starts at 4.
struct AdjustCase {
  int width, height;
  float growth;
};

class CamAdjusterTest : public kstest::CameraLevel,
                        public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(CamAdjusterTest, WidensOnlyItsOwnCameraOnNarrowerScreens) {
  const AdjustCase& c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  engine::Object& mainCamera = world().CreateObject("Main Camera");
  mainCamera.tag = "MainCamera";
  auto* main = mainCamera.AddComponent<engine::Camera>();
  engine::Object& pageCamera = world().CreateObject("Page Camera");
  auto* own = pageCamera.AddComponent<engine::Camera>();
  // A start of 4 differs from the 5 the main camera must keep, so growth applied to the wrong
  // camera shows up in either check.
  own->orthographicSize = 4;
  pageCamera.AddComponent<game::CamAdjuster>();

  Frames(2);
  EXPECT_NEAR(own->orthographicSize, 4 + c.growth, 1e-4);
  EXPECT_FLOAT_EQ(main->orthographicSize, 5);
  EXPECT_EQ(pageCamera.transform().position().y, 0);
}

// Screens with a ratio of 1.6 (1280 x 800) or wider add nothing. The narrower rows add width /
// height / 1.6, so 1280 x 1024 gives 1.25 / 1.6 = 0.78125. The exception is 2048 x 1536, which has
// the shape of 1024 x 768 but expects 1 instead of 0.833333.
INSTANTIATE_TEST_SUITE_P(
    Screens, CamAdjusterTest,
    ::testing::Values(AdjustCase{1280, 800, 0}, AdjustCase{854, 480, 0}, AdjustCase{1024, 600, 0},
                      AdjustCase{1920, 1080, 0}, AdjustCase{1024, 768, 0.833333f},
                      AdjustCase{2048, 1536, 1}, AdjustCase{1280, 1024, 0.78125f},
                      AdjustCase{640, 800, 0.5f}),
    [](const auto& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
