/*
 * Checks where elements land by asking them for their rectangles, without drawing a frame. Each
 * test builds a canvas in a UiScene, gives elements a Layout and at times a scale or local
 * position, and then reads ScreenRect in pixels, CanvasRect in canvas units, or a centre looked up
 * by name. These results have a bottom-left origin. The rectangles are optional, and an element
 * with no canvas above it has none, so presence is checked before a value is read.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiScene.h"

namespace engine {
namespace {

using namespace uitest;

// The ASSERT leaves this helper when there is no rectangle, which keeps the reads below from
// dereferencing an empty optional. The calling test carries on with its next check.
void ExpectRect(const std::optional<UiRect>& got, const UiRect& want, const std::string& label) {
  ASSERT_TRUE(got.has_value()) << label;
  EXPECT_NEAR(got->x0, want.x0, 1e-3) << label << " x0";
  EXPECT_NEAR(got->y0, want.y0, 1e-3) << label << " y0";
  EXPECT_NEAR(got->x1, want.x1, 1e-3) << label << " x1";
  EXPECT_NEAR(got->y1, want.y1, 1e-3) << label << " y1";
}

TEST(RectTransform, LaysOutByAnchorsPivotAndTheObjectsPositionAndScale) {
  // On the design screen canvas units are pixels (bottom-left origin). The parent is a 400 x 200
  // panel in the middle of the screen: (440, 300) to (840, 500) when unscaled.
  struct Case {
    std::string name;
    // Between spread anchors the size is added to the span of the anchors: a width of -20 in the
    // 400-wide panel gives 380, and the centred pivot splits the gap into 10 on either side, 450
    // to 830.
    Layout child;
    float parentScale = 1;
    // Added to the anchored position and measured in the parent's units: under a half-scaled
    // parent (40, -20) moves the centre from (640, 400) to (660, 390).
    Vec2 childOffset{0, 0};  // the child object's local position
    UiRect want;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"stretched with a negative size inset",
       {{0, 0}, {1, 1}, {0, 0}, {-20, -40}}, 1, {}, {450, 320, 830, 480}},
      {"pinned to the bottom-right corner by its own corner",
       {{1, 0}, {1, 0}, {-5, 5}, {50, 30}, {1, 0}}, 1, {}, {785, 305, 835, 335}},
      {"pinned to the top-left corner by its own corner",
       {{0, 1}, {0, 1}, {10, -10}, {60, 20}, {0, 1}}, 1, {}, {450, 470, 510, 490}},
      {"stretched across, fixed height",
       {{0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 40}}, 1, {}, {440, 380, 840, 420}},
      {"stretched, a corner pivot moves the inset to one side",
       {{0, 0}, {1, 1}, {10, 0}, {-20, -20}, {0, 0}}, 1, {}, {450, 300, 830, 480}},
      {"a half-scaled parent shrinks the child about the parent's pivot",
       {{0, 0}, {1, 1}, {0, 0}, {-20, -40}}, 0.5f, {}, {545, 360, 735, 440}},
      {"the object's position moves it in its parent's units",
       {.position = {0, 0}, .size = {100, 50}}, 0.5f, {40, -20}, {635, 377.5f, 685, 402.5f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    UiScene scene;
    Canvas& canvas = scene.AddCanvas();
    RectTransform& parent = scene.AddElement("Panel", canvas, {.size = {400, 200}});
    // Scaling works about the panel's central pivot: at 0.5 the child's 380 x 160 becomes 190 x 80
    // around (640, 400), so x runs from 545 to 735.
    parent.transform().localScale = {c.parentScale, c.parentScale, 1};
    RectTransform& child = scene.AddElement("Child", parent, c.child);
    child.transform().localPosition = Vec3(c.childOffset);
    ExpectRect(child.ScreenRect(), c.want, c.name);
    // The scale factor is 1 on the design screen, so one expected rectangle serves for both units.
    ExpectRect(child.CanvasRect(), c.want, c.name + " (canvas units)");
  }
}

TEST(RectTransform, CanvasUnitsDifferFromPixelsOnOtherScreens) {
  UiScene scene(1920, 1080);  // scale factor 1.42302
  Canvas& canvas = scene.AddCanvas();
  RectTransform& bar =
      scene.AddElement("Bar", canvas, {{0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1}});
  // About 1349.24 x 758.95 units, the screen divided by the scale factor. The bar spans that full
  // width and hangs 100 units down from the top.
  Vec2 size = canvas.Size({1920, 1080});
  ExpectRect(bar.CanvasRect(), {0, size.y - 100, size.x, size.y}, "canvas units");
  ExpectRect(bar.ScreenRect(), {0, 1080 - 142.302f, 1920, 1080}, "pixels");
}

TEST(RectTransform, ScreenCentreIsFoundByNameForActiveElementsUnderACanvas) {
  UiScene scene;
  Canvas& canvas = scene.AddCanvas();
  scene.AddElement("Play", canvas, {{1, 0}, {1, 0}, {-100, 50}, {80, 40}});
  RectTransform& hidden = scene.AddElement("Hidden", canvas);
  hidden.object().SetActive(false);
  RectTransform& loose = *scene.world.CreateObject("Loose").AddComponent<RectTransform>();

  auto play = RectTransform::ScreenCentreOf(scene.world, "Play");
  ASSERT_TRUE(play.has_value());
  // The anchor is the bottom-right corner (1280, 0), and the offset (-100, 50) leads to the centre
  // because the pivot is central by default. An exact comparison works as the scale factor is 1.
  EXPECT_EQ(*play, Vec2(1180, 50));
  EXPECT_FALSE(RectTransform::ScreenCentreOf(scene.world, "Hidden").has_value());
  EXPECT_FALSE(RectTransform::ScreenCentreOf(scene.world, "Nothing").has_value());
  EXPECT_FALSE(loose.ScreenRect().has_value()) << "no canvas above it";
  EXPECT_FALSE(RectTransform::ScreenCentreOf(scene.world, "Loose").has_value());
}

}  // namespace
}  // namespace engine
