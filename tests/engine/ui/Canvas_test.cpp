/*
 * Builds canvases in a UiScene, draws frames and compares the outcome with figures worked out by
 * hand. A Layout passed to AddElement gives a RectTransform, AddImage gives that rect a flat
 * colour, and Frame draws it, after which Pixel and Where read the picture back. Computed
 * rectangles have their origin at the bottom left and pixels theirs at the top left, so the
 * scaling test brings both into one Box form before comparing. A change to the scene needs another
 * Frame before its effect can be read.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiScene.h"

namespace engine {
namespace {

using namespace uitest;

// Pixel bounds in top-left coordinates, right and bottom edges excluded.
struct Box {
  // Right and bottom lie one past the last covered pixel, so right - left is the width: 20 to 120
  // is 100 pixels.
  float left, top, right, bottom;
};

Box TopLeftBox(const UiRect& engineRect, int screenHeight) {
  // Flipping y swaps the roles of the edges: the engine's upper edge y1 becomes the top. On an
  // 800-pixel screen y 10..60 turns into 800 - 60 = 740 to 800 - 10 = 790.
  return {engineRect.x0, screenHeight - engineRect.y1, engineRect.x1, screenHeight - engineRect.y0};
}

// Uses EXPECT, not ASSERT, so one wrong edge still lets the other three be reported, each under
// its own label.
void ExpectBox(const Box& got, const Box& want, float tolerance, const std::string& label) {
  EXPECT_NEAR(got.left, want.left, tolerance) << label << " left";
  EXPECT_NEAR(got.top, want.top, tolerance) << label << " top";
  EXPECT_NEAR(got.right, want.right, tolerance) << label << " right";
  EXPECT_NEAR(got.bottom, want.bottom, tolerance) << label << " bottom";
}

TEST(Canvas, ScalesTheDesignLayoutToTheScreenKeepingCornersAndCentre) {
  // The scale factor is the geometric mean of the width and height ratios to 1280 x 800:
  // 1024 x 768 -> sqrt(0.8 * 0.96) = 0.8764, 1920 x 1080 -> sqrt(1.5 * 1.35) = 1.4230.
  struct Case {
    int width, height;
    Box corner, topRight, centred;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {1280, 800, {20, 740, 120, 790}, {1160, 10, 1260, 60}, {540, 350, 740, 450}},
      {1024, 768, {17.53f, 715.42f, 105.16f, 759.24f}, {918.84f, 8.76f, 1006.47f, 52.58f},
                  {424.36f, 340.18f, 599.64f, 427.82f}},
      {1920, 1080, {28.46f, 994.62f, 170.76f, 1065.77f}, {1749.24f, 14.23f, 1891.54f, 85.38f},
                   {817.70f, 468.85f, 1102.30f, 611.15f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
    UiScene scene(c.width, c.height);
    Canvas& canvas = scene.AddCanvas();
    // Anchor, pivot and offset all refer to the bottom-left corner, so the margin scales with the
    // size: at 1024 x 768 the left edge is 20 * 0.8764 = 17.53.
    RectTransform& corner =
        scene.AddElement("Corner", canvas, {{0, 0}, {0, 0}, {20, 10}, {100, 50}, {0, 0}});
    RectTransform& topRight =
        scene.AddElement("TopRight", canvas, {{1, 1}, {1, 1}, {-20, -10}, {100, 50}, {1, 1}});
    // Naming just the size leaves the other layout fields at their defaults, which centre the
    // element: (1280 - 200) / 2 = 540.
    RectTransform& centred = scene.AddElement("Centred", canvas, {.size = {200, 100}});
    scene.AddImage(corner, kRed);
    scene.AddImage(topRight, kGreen);
    scene.AddImage(centred, kBlue);
    // The three colours differ so that Where can measure each element separately in this one
    // frame.
    scene.Frame();

    ExpectBox(TopLeftBox(*corner.ScreenRect(), c.height), c.corner, 0.01f, label + " corner");
    ExpectBox(TopLeftBox(*topRight.ScreenRect(), c.height), c.topRight, 0.01f,
              label + " top right");
    ExpectBox(TopLeftBox(*centred.ScreenRect(), c.height), c.centred, 0.01f, label + " centred");
    // What is drawn covers the same pixels, edges rounded to whole pixels.
    auto drawn = [&](Rgba color) {
      UiScene::Coverage k = scene.Where(color);
      // Coverage gives the last covered pixel, while Box wants the edge after it, hence the + 1.
      return Box{float(k.minX), float(k.minY), float(k.maxX + 1), float(k.maxY + 1)};
    };
    // Rounding to a whole pixel moves an edge by up to half a pixel; the extra 0.01 absorbs float
    // error.
    ExpectBox(drawn(kRed), c.corner, 0.51f, label + " corner drawn");
    ExpectBox(drawn(kGreen), c.topRight, 0.51f, label + " top right drawn");
    ExpectBox(drawn(kBlue), c.centred, 0.51f, label + " centred drawn");
  }
}

TEST(Canvas, MatchChoosesBetweenFollowingTheWidthAndTheHeight) {
  struct Case {
    float match;
    float factor;  // on a 1920 x 1080 screen
  };
  // 0 follows the width (1920 / 1280 = 1.5) and 1 the height (1080 / 800 = 1.35). Halfway is the
  // geometric mean, sqrt(1.5 * 1.35) = 1.42302; a plain average would give 1.425 and fail the 1e-4
  // tolerance.
  const std::vector<Case> cases = {{0, 1.5f}, {1, 1.35f}, {0.5f, 1.42302f}};
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor({1920, 1080}), c.factor, 1e-4) << "match " << c.match;
    // The canvas size is the screen divided by the factor: 1080 / 1.35 = 800 units high when the
    // height is followed, 1080 / 1.5 = 720 when the width is.
    EXPECT_NEAR(canvas.Size({1920, 1080}).y, 1080 / c.factor, 1e-2) << "match " << c.match;
  }
}

TEST(Canvas, HigherSortingOrderAndChildrenDrawOverTheRest) {
  struct Case {
    std::string name;
    int firstOrder, secondOrder;
    Rgba overlap;
  };
  // The first canvas (red) is made before the second (green); both cover the screen's middle.
  const std::vector<Case> cases = {
      {"same order: the later canvas on top", 0, 0, kGreen},
      {"a higher order wins over creation", 1, 0, kRed},
      {"negative orders sort too", -1, -2, kRed},
  };
  for (const Case& c : cases) {
    UiScene scene;
    Canvas& first = scene.AddCanvas("First", c.firstOrder);
    Canvas& second = scene.AddCanvas("Second", c.secondOrder);
    scene.AddImage(scene.AddElement("Red", first, {.size = {200, 200}}), kRed);
    scene.AddImage(scene.AddElement("Green", second, {.size = {100, 100}}), kGreen);
    scene.Frame();
    EXPECT_EQ(scene.Pixel(640, 400), c.overlap) << c.name;
    // Red covers 540..739 across and green 590..689, so x = 560 is red alone. It proves the red
    // canvas was drawn even where green wins the middle.
    EXPECT_EQ(scene.Pixel(560, 400), kRed) << c.name;
  }

  UiScene scene;
  Canvas& canvas = scene.AddCanvas();
  RectTransform& parent = scene.AddElement("Panel", canvas, {.size = {300, 300}});
  scene.AddImage(parent, kRed);
  scene.AddImage(scene.AddElement("Badge", parent, {.size = {50, 50}}), kBlue);
  scene.Frame();
  EXPECT_EQ(scene.Pixel(640, 400), kBlue) << "a child over its parent";
  // The panel starts at x = 490 and the badge at 615, so this point shows that the parent is still
  // drawn around its child.
  EXPECT_EQ(scene.Pixel(520, 400), kRed);
}

TEST(Canvas, NothingUnderADisabledCanvasOrAnInactiveObjectIsDrawn) {
  UiScene scene;
  Canvas& canvas = scene.AddCanvas();
  RectTransform& shown = scene.AddElement("Shown", canvas, {.position = {-200, 0}});
  RectTransform& hidden = scene.AddElement("Hidden", canvas, {.position = {200, 0}});
  scene.AddImage(shown, kRed);
  // The image sits on a child that stays active itself; it must vanish because its parent is
  // switched off.
  scene.AddImage(scene.AddElement("Inside", hidden), kGreen);
  hidden.object().SetActive(false);
  scene.Frame();
  EXPECT_EQ(scene.Pixel(440, 400), kRed);
  EXPECT_EQ(scene.Where(kGreen).count, 0);

  // This disables the Canvas component while its object stays active, a different route to hiding
  // from the SetActive call above. The same pixel was red in the previous frame.
  canvas.SetEnabled(false);
  scene.Frame();
  EXPECT_EQ(scene.Pixel(440, 400), kBackground);
}

}  // namespace
}  // namespace engine
