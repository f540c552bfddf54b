/*
 * Checks that a name can be turned into the point on the screen where that thing is seen. The
 * tests place UI elements and world objects at known spots and compare LocateOnScreen, which
 * answers in top-left pixels, with positions worked out from the canvas scale or from the camera.
 * LocateInEnginePixels gives the same point with y counted from the bottom. The last test closes
 * the loop by tapping the located points and reading from Recorder what was hit. No frame is drawn
 * explicitly before a lookup.
 */
#include "engine/ui/ScreenLocator.h"

#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

using namespace uitest;

TEST(ScreenLocator, FindsUiElementsBeforeSceneObjectsInTopLeftPixels) {
  // 1024 x 768: canvas scale 0.876356, camera 76.8 pixels a world unit, origin at (512, 384).
  UiScene scene(1024, 768);
  // With the pivot at a corner, the sprite's middle differs from its object's position. The
  // picture is one world unit across, so the middle is half a unit further on: (2, 1) becomes
  // (2.5, 1.5).
  scene.Picture(
      "flag", 100, 100, [](int, int) { return kRed; }, R"({"pivot": [0, 0]})");
  Canvas& canvas = scene.AddCanvas();
  scene.AddElement("Pause", canvas, {{1, 1}, {1, 1}, {-60, -40}, {80, 60}});
  // Shares its name with the world object made below, so a search that stopped at the inactive
  // element would miss the one expected.
  scene.AddElement("Twin", canvas).object().SetActive(false);

  Object& flag = scene.world.CreateObject("Flag");
  flag.transform().localPosition = {2, 1, 0};
  flag.AddComponent<SpriteRenderer>()->sprite = Sprite::Load(scene.world.content(), "flag");
  Object& box = scene.world.CreateObject("Crate");
  box.transform().localPosition = {-1, 0, 0};
  // The offset adds to the object's position, (-1, 0) + (0, -1) = (-1, -1), which lands at (435.2,
  // 460.8) in pixels.
  box.AddComponent<BoxCollider>()->center = {0, -1, 0};
  scene.world.CreateObject("Marker").transform().localPosition = {-2, -1, 0};
  scene.world.CreateObject("Twin").transform().localPosition = {1, 2, 0};

  struct Case {
    std::string name;
    std::optional<Vec2> want;
  };
  // World y grows upwards and pixel y downwards, so heights are subtracted from 384: the flag's
  // 1.5 units give 384 - 115.2 = 268.8.
  const std::vector<Case> cases = {
      {"Pause", Vec2{1024 - 60 * 0.876356f, 40 * 0.876356f}},
      {"Flag", Vec2{512 + 2.5f * 76.8f, 384 - 1.5f * 76.8f}},  // the sprite's middle, not its pivot
      {"Crate", Vec2{512 - 76.8f, 384 + 76.8f}},               // the collider's centre
      {"Marker", Vec2{512 - 2 * 76.8f, 384 + 76.8f}},          // its position
      {"Twin", Vec2{512 + 76.8f, 384 - 2 * 76.8f}},            // the inactive UI one is skipped
      {"Nobody", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Vec2> got = LocateOnScreen(scene.world, c.name);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    // An unknown name is expected to give nothing; the assertion above has shown both sides agree,
    // so there is no point to compare.
    if (!got) continue;
    EXPECT_NEAR(got->x, c.want->x, 0.01) << c.name;
    EXPECT_NEAR(got->y, c.want->y, 0.01) << c.name;
    std::optional<Vec2> engine = LocateInEnginePixels(scene.world, c.name);
    // Same point measured from the bottom: Pause is about 35.05 from the top, hence 768 - 35.05 =
    // 732.95.
    EXPECT_NEAR(engine->y, 768 - c.want->y, 0.01) << c.name << " in engine pixels";
  }
}

TEST(ScreenLocator, AnObjectIsPlacedByTheCameraThatShowsIt) {
  // 1024 x 768, main camera at the origin showing every layer. A page over it has its own
  // camera, drawn later, showing only the page's layer, looking at a spot far away.
  UiScene scene(1024, 768);
  Object& pageEye = scene.world.CreateObject("PageCamera");
  pageEye.transform().localPosition = {50, 0, -10};
  auto* pageCamera = pageEye.AddComponent<Camera>();
  pageCamera->depth = 5;
  // A bit mask with one bit per layer: bit 8 matches the control's layer below. The crate keeps
  // its default layer, so this camera doesn't show it despite its greater depth.
  pageCamera->cullingMask = 1 << 8;
  pageCamera->clearColor = false;
  Object& control = scene.world.CreateObject("continueUp");
  control.layer = 8;
  // One unit to the right of the page camera but 51 from the main one, so the two cameras give
  // clearly different answers, as the crate one unit from the main camera does the other way
  // round.
  control.transform().localPosition = {51, 0, 0};
  Object& levelThing = scene.world.CreateObject("Crate");
  levelThing.transform().localPosition = {1, 0, 0};

  const std::optional<Vec2> onPage = LocateOnScreen(scene.world, "continueUp");
  ASSERT_TRUE(onPage);
  EXPECT_NEAR(onPage->x, 512 + 76.8f, 0.01) << "placed by the page's camera";
  EXPECT_NEAR(onPage->y, 384, 0.01);
  const std::optional<Vec2> inLevel = LocateOnScreen(scene.world, "Crate");
  ASSERT_TRUE(inLevel);
  EXPECT_NEAR(inLevel->x, 512 + 76.8f, 0.01) << "the main camera still places the level";
  pageEye.SetActive(false);
  // The main camera shows every layer and takes over. The result, x = 4428.8, is far beyond the
  // 1024-pixel screen: a position off the screen is still returned.
  EXPECT_NEAR(LocateOnScreen(scene.world, "continueUp")->x, 512 + 51 * 76.8f, 0.1)
      << "with the page's camera off, the main camera";
}

TEST(ScreenLocator, APressWhereItPointsHitsTheThing) {
  UiScene scene(1920, 1080);
  Canvas& canvas = scene.AddCanvas();
  RectTransform& next = scene.AddElement("Next", canvas, {{0, 0}, {0, 0}, {90, 60}, {120, 80}});
  scene.AddImage(next, kWhite);
  // The recorder is both the target of the button's binding, found by component name, and the
  // witness of the press.
  next.object().AddComponent<Recorder>();
  next.object().AddComponent<Button>()->onClick.push_back(
      Binding{&next.object(), "Recorder", "Ping", std::nullopt});
  Object& lock = scene.world.CreateObject("Lock5");
  lock.transform().localPosition = {3, -2, 0};
  lock.AddComponent<BoxCollider>();
  lock.AddComponent<Recorder>();

  // The located point goes straight into Tap, so both must use the same pixel origin; a flipped y
  // would miss both things.
  for (const char* name : {"Next", "Lock5"}) scene.Tap(*LocateOnScreen(scene.world, name));
  // The whole list is compared, so order matters and extra calls fail. The button's press is
  // expected to give Ping alone, with no OnMouseDown from the recorder on the same object.
  EXPECT_EQ(Recorder::Calls(), (std::vector<std::string>{"Next.Ping", "Lock5.OnMouseDown"}));
}

}  // namespace
}  // namespace engine
