// A page camera that slides with its scrolling container.
#include "game/level/CameraScroller.h"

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
  camera.transform().SetPosition({3, 0, -10});
  auto* scroller = camera.AddComponent<game::CameraScroller>();
  scroller->container = container;

  container->anchoredPosition.x = GetParam().anchoredX;
  camera.SendMessage("CameraPosUpdate");  // as the page's scroll control calls it
  EXPECT_NEAR(camera.transform().position().x, GetParam().cameraX, 1e-4);
  EXPECT_EQ(camera.transform().position().y, 0);
  EXPECT_EQ(camera.transform().position().z, -10);
}

INSTANTIATE_TEST_SUITE_P(Scroll, CameraScrollerTest,
                         ::testing::Values(ScrollCase{-4740, 0}, ScrollCase{-5740, 10.46083f},
                                           ScrollCase{-3740, -10.46083f},
                                           ScrollCase{0, -49.5843f}));

}  // namespace
