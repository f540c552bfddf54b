/*
 * Checks how a whole frame is put together: the order of sprites, cameras and overlays, the size
 * of screenshots, and what is shown with no camera. Most tests set up a small offscreen scene,
 * draw a frame and probe pixels where different results would give different colours. The last
 * test instead creates a render system with a window in a world of its own, and reads back the
 * frame after it has been shown.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "tests/support/ContentFolder.h"

namespace engine {
namespace {

using namespace test;

// Each sprite is 80 pixels wide on screen. Red covers x 600 to 680 and blue, half a unit to the
// right, 640 to 720, so x = 660 lies in both and shows the one drawn last. Since red is created
// first, it can win only by its sorting order or by being nearer, which is a smaller z here.
TEST(RenderSystem, OverlappingSpritesDrawBySortingOrderThenDistanceThenCreation) {
  struct Case {
    std::string name;
    int redOrder, blueOrder;
    float redZ, blueZ;
    Rgba onTop;
  };
  // Red is always created first.
  const std::vector<Case> cases = {
      {"higher sorting order on top", 1, 0, 0, 0, kRed},
      {"same order: the nearer one on top", 0, 0, -1, 1, kRed},
      {"same order: the farther one under", 0, 0, 2, 1, kBlue},
      {"same order and distance: the later one on top", 0, 0, 0, 0, kBlue},
      {"sorting order wins over distance", 0, 1, -5, 5, kBlue},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    scene.SolidPicture("red", 100, 100, kRed);
    scene.SolidPicture("blue", 100, 100, kBlue);
    SpriteRenderer& red = scene.AddSprite("red", {0, 0, c.redZ});
    SpriteRenderer& blue = scene.AddSprite("blue", {0.5f, 0, c.blueZ});
    red.sortingOrder = c.redOrder;
    blue.sortingOrder = c.blueOrder;
    scene.Frame();
    // Red alone at the left, blue alone at the right, and the overlap in the middle.
    scene.ExpectPixels({{610, 400, kRed}, {710, 400, kBlue}, {660, 400, c.onTop}}, c.name);
  }
}

// The camera with the lower depth draws first. Swapping the two depths leaves the scene the same
// but puts the world camera's clear after the green sprite, which therefore disappears in the
// second case.
TEST(RenderSystem, CamerasDrawInDepthOrderEachClearingAndSeeingItsLayers) {
  struct Case {
    std::string name;
    float worldDepth, uiDepth;
    std::vector<Probe> probes;
  };
  // The world camera clears to the grey background and sees layer 0; the second camera does not
  // clear and sees only layer 5.
  const std::vector<Case> cases = {
      {"second camera drawn over the first",
       0,
       1,
       {{640, 400, kRed}, {800, 400, kGreen}, {100, 100, kBackground}}},
      {"the first camera's clear wipes what the second drew",
       1,
       0,
       {{640, 400, kRed}, {800, 400, kBackground}}},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    scene.SolidPicture("red", 100, 100, kRed);
    scene.SolidPicture("green", 100, 100, kGreen);
    scene.camera->depth = c.worldDepth;
    scene.camera->cullingMask = 1 << 0;
    Object& uiEye = scene.world.CreateObject("UI Camera");
    uiEye.transform().localPosition = {0, 0, -10};
    Camera* ui = uiEye.AddComponent<Camera>();
    ui->depth = c.uiDepth;
    // Without this the second camera would clear away the red sprite when it draws last, and the
    // first case would fail.
    ui->clearColor = false;
    // The mask has one bit for each layer, so 1 << 5 matches the layer given to the green sprite
    // below and leaves out the red one.
    ui->cullingMask = 1 << 5;
    scene.AddSprite("red");
    scene.AddSprite("green", {2, 0, 0}).object().layer = 5;
    scene.Frame();
    scene.ExpectPixels(c.probes, c.name);
  }
}

TEST(RenderSystem, ScreenshotsHaveTheScreenSizeWithTheCameraCentreInTheMiddle) {
  for (auto [w, h] : {std::pair{1280, 800}, std::pair{1024, 768}}) {
    RenderScene scene(w, h);
    scene.SolidPicture("dot", 10, 10, kRed);
    // Camera and dot move together, away from the origin, so the dot lands in the middle only if
    // the view follows the camera.
    scene.camera->transform().localPosition = {30, -4, -10};
    scene.AddSprite("dot", {30, -4, 0});
    scene.Frame();
    EXPECT_EQ(scene.shotWidth(), w);
    EXPECT_EQ(scene.shotHeight(), h);
    // The dot is about 8 pixels wide at either size, so 20 pixels beside the centre is well clear
    // of it.
    scene.ExpectPixels({{w / 2, h / 2, kRed}, {w / 2 + 20, h / 2, kBackground}},
                       std::to_string(w) + "x" + std::to_string(h));
  }
}

// Both overlays paint the same two squares, so the colour seen there is that of the overlay drawn
// last. The middle square spans 10 pixels around the centre, leaving the sprite visible at x =
// 660.
TEST(RenderSystem, OverlaysDrawOverTheCamerasByOrderInTopLeftPixels) {
  RenderScene scene;
  scene.SolidPicture("red", 100, 100, kRed);
  scene.AddSprite("red");  // covers the screen's centre
  auto fill = [](Rgba c) {
    return [c](SDL_Renderer* r, int w, int h) {
      SDL_SetRenderDrawColor(r, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255);
      SDL_Rect corner{0, 0, 40, 40}, middle{w / 2 - 5, h / 2 - 5, 10, 10};
      SDL_RenderFillRect(r, &corner);
      SDL_RenderFillRect(r, &middle);
    };
  };
  // The returned number is what RemoveOverlay takes later to drop this overlay and leave the other
  // in place.
  int white = scene.render->AddOverlay(fill(kWhite), 1);
  int green = scene.render->AddOverlay(fill(kGreen), 0);  // added later, drawn first
  scene.Frame();
  scene.ExpectPixels({{5, 5, kWhite}, {640, 400, kWhite}, {660, 400, kRed}}, "both overlays");

  scene.render->RemoveOverlay(white);
  scene.Frame();
  scene.ExpectPixels({{5, 5, kGreen}, {640, 400, kGreen}}, "white removed");
  scene.render->RemoveOverlay(green);
  scene.Frame();
  scene.ExpectPixels({{5, 5, kBackground}, {640, 400, kRed}}, "none left");
}

// The background grey comes from a camera's clear, so with the sole camera inactive the frame is
// black, not grey.
TEST(RenderSystem, AFrameWithoutACameraIsBlack) {
  RenderScene scene;
  scene.camera->object().SetActive(false);
  scene.Frame();
  scene.ExpectPixels({{0, 0, kBlack}, {640, 400, kBlack}}, "no camera");
}

// A window draws straight onto the screen and shows it; a screenshot taken between frames (as the
// input scripts take them) must still hold the frame last shown, overlays and all, and showing
// the next frame must not be disturbed by the reading.
TEST(RenderSystem, AWindowsScreenshotHoldsTheFrameItLastShowed) {
  // Declared before the world so that it is destroyed after it, and the folder outlasts the world
  // that was given its path.
  kstest::ContentFolder content;
  World world(WorldConfig{content.path()});
  RenderConfig config;
  config.width = 320;
  config.height = 200;
  config.vsync = false;
  std::string error;
  auto system = RenderSystem::Create(config, &error);  // the tests' video driver is offscreen
  // A machine that cannot open a window skips the test instead of failing it.
  if (!system) GTEST_SKIP() << "no window: " << error;
  RenderSystem& render = world.AddSystem(std::move(system));
  ASSERT_FALSE(render.offscreen());
  Object& eye = world.CreateObject("Main Camera");
  eye.transform().localPosition = {0, 0, -10};
  auto* camera = eye.AddComponent<Camera>();
  render.AddOverlay([](SDL_Renderer* r, int, int) {
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_Rect corner{0, 0, 10, 10};
    SDL_RenderFillRect(r, &corner);
  });
  auto pixel = [](SDL_Surface* shot, int x, int y) {
    // Rows are pitch bytes apart, which may be more than width * 4. The bytes are read as red,
    // green, blue, alpha, four to a pixel.
    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  // Two rounds with different backgrounds: the second shows that the first reading did not upset
  // the next frame, and that the pixels are not left over from the earlier one.
  for (Rgba background : {kRed, kBlue}) {
    camera->backgroundColor = ToColor(background);
    world.Frame(1.0 / 60);  // drawn and shown
    SDL_Surface* shot = render.ReadPixels();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 200);
    EXPECT_EQ(pixel(shot, 160, 100), background);
    EXPECT_EQ(pixel(shot, 2, 2), kWhite);
    // The caller owns the surface from ReadPixels. The checks above use EXPECT, which carries on
    // after a failure, so this line is still reached.
    SDL_FreeSurface(shot);
  }
}

}  // namespace
}  // namespace engine
