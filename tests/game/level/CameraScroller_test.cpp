// A page camera that slides with its scrolling container.
#include "game/level/CameraScroller.h"

#include <string>

#include "tests/game/level/CameraLevel.h"

using engine::Vec3;

namespace {

struct ScrollCase {
  float anchoredX;
  float cameraX;
};

class CameraScrollerTest : public kstest::CameraLevel,
                           public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(CameraScrollerTest, PutsTheCameraWhereTheContainerHasScrolledTo) {
  engine::Object& page = world().CreateObject("Levels");
  auto* container = page.AddComponent<engine::RectTransform>();
  engine::Object& camera = world().CreateObject("Camera");
  // Raised off y = 0, where keeping the height and mirroring it would look the same.
  camera.transform().SetPosition({3, 2.5f, -10});
  auto* scroller = camera.AddComponent<game::CameraScroller>();
  scroller->container = container;

  container->anchoredPosition.x = GetParam().anchoredX;
  // The scroll control calls it on every move of the container: the camera keeps its height
  // through all of them.
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    camera.SendMessage("CameraPosUpdate");
    EXPECT_NEAR(camera.transform().position().x, GetParam().cameraX, 1e-4);
    EXPECT_EQ(camera.transform().position().y, 2.5f);
    EXPECT_EQ(camera.transform().position().z, -10);
  }
}

INSTANTIATE_TEST_SUITE_P(Scroll, CameraScrollerTest,
                         ::testing::Values(ScrollCase{-4740, 0}, ScrollCase{-5740, 10.46083f},
                                           ScrollCase{-3740, -10.46083f},
                                           ScrollCase{0, -49.5843f}));

}  // namespace
