#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "UiScene.h"

namespace engine {
namespace {

using namespace uitest;

// Labels here sit in a 400 x 200 rect in the middle of the design screen: pixels 440..839 across
// and 300..499 down.
Text& AddLabel(UiScene& scene, const std::string& words, Vec2 size = {400, 200}) {
  Canvas& canvas = scene.AddCanvas();
  RectTransform& rect = scene.AddElement("Label", canvas, {.size = size});
  auto* text = rect.object().AddComponent<Text>();
  text->text = words;
  text->fontSize = 40;
  return *text;
}

bool Lit(Rgba p) { return p.r > 150 && p.g > 150 && p.b > 150; }

TEST(Text, AlignmentPlacesTheTextInItsRect) {
  struct Case {
    TextAnchor alignment;
    float wantX, wantY;  // where the text's middle lies, as a fraction of the rect
  };
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, 0},      {TextAnchor::UpperCenter, 0.5f, 0},
      {TextAnchor::MiddleRight, 1, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerLeft, 0, 1},      {TextAnchor::LowerRight, 1, 1},
  };
  for (const Case& c : cases) {
    UiScene scene;
    Text& text = AddLabel(scene, "Score");
    text.alignment = c.alignment;
    scene.Frame();
    UiScene::Coverage lit = scene.Where(Lit);
    std::string label = FieldTraits<TextAnchor>::Write(c.alignment).get<std::string>();
    ASSERT_GT(lit.count, 100) << label;
    EXPECT_GE(lit.minX, 440) << label;
    EXPECT_LE(lit.maxX, 839) << label;
    EXPECT_GE(lit.minY, 300) << label;
    EXPECT_LE(lit.maxY, 499) << label;
    // The text's middle is within a quarter of the rect of where its alignment puts it.
    float midX = (lit.minX + lit.maxX) / 2.0f, midY = (lit.minY + lit.maxY) / 2.0f;
    float expectX = 440 + c.wantX * 400, expectY = 300 + c.wantY * 200;
    EXPECT_LT(std::abs(midX - expectX), 100 + 5) << label;
    EXPECT_LT(std::abs(midY - expectY), 50) << label;
  }
}

TEST(Text, LongTextWrapsToTheRectWidthUnlessWrappingIsOff) {
  const std::string sentence = "Drag back and release to kick the ball into the net";
  int wrappedHeight = 0;
  for (bool wrap : {true, false}) {
    UiScene scene;
    Text& text = AddLabel(scene, sentence, {300, 300});
    text.wrap = wrap;
    scene.Frame();
    UiScene::Coverage lit = scene.Where(Lit);
    int width = lit.maxX - lit.minX + 1, height = lit.maxY - lit.minY + 1;
    if (wrap) {
      EXPECT_LE(width, 300);
      EXPECT_GT(height, 3 * 40) << "several lines";
      wrappedHeight = height;
    } else {
      EXPECT_GT(width, 300);
      EXPECT_LT(height, wrappedHeight / 2) << "one line";
    }
  }
}

TEST(Text, OutlineRingsTheLettersInItsColour) {
  for (bool outline : {false, true}) {
    UiScene scene;
    Text& text = AddLabel(scene, "GOAL");
    text.alignment = TextAnchor::MiddleCenter;
    text.outline = outline;
    text.outlineColor = {0, 0, 0, 1};
    scene.Frame();
    int dark = scene.Where([](Rgba p) { return p.r < 20 && p.g < 20 && p.b < 20; }).count;
    if (outline)
      EXPECT_GT(dark, 200);
    else
      EXPECT_EQ(dark, 0);
  }
}

// A text that keeps its colour is drawn from pictures in its colours, one whose colour moves by
// tinting white ones: a player must not see the switch between the two.
TEST(Text, AStillTextLooksAsItDidWhileItsColourWasMoving) {
  UiScene scene;
  Text& text = AddLabel(scene, "Level :21");
  text.alignment = TextAnchor::MiddleCenter;
  text.color = {0.95f, 0.55f, 0.1f, 1};
  text.outline = true;
  text.outlineColor = {0.1f, 0.2f, 0.5f, 0.8f};
  scene.Frame();  // the first drawing of a colour tints
  std::vector<Rgba> moving;
  for (int y = 300; y < 500; ++y)
    for (int x = 440; x < 840; ++x) moving.push_back(scene.Pixel(x, y));
  scene.Frame();  // the same colour again: drawn from its own pictures
  int differing = 0, lit = 0, i = 0, most = 0;
  for (int y = 300; y < 500; ++y)
    for (int x = 440; x < 840; ++x, ++i) {
      const Rgba a = moving[i], b = scene.Pixel(x, y);
      lit += a.r > 150 && a.g > 80 ? 1 : 0;
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      differing += d > 2 ? 1 : 0;
      most = std::max(most, d);
    }
  EXPECT_GT(lit, 300) << "the letters are drawn";
  // The plain copy rounds its blend a little differently from the tinted one, which shows at
  // the letters' soft edges where the eight outline copies overlap; nowhere else.
  EXPECT_LE(differing, static_cast<int>(moving.size()) / 200) << "of " << moving.size();
  EXPECT_LE(most, 16);
}

TEST(Text, GrowsWithTheCanvasScale) {
  int heights[2] = {0, 0};
  int screens[2][2] = {{1280, 800}, {1920, 1080}};
  for (int i = 0; i < 2; ++i) {
    UiScene scene(screens[i][0], screens[i][1]);
    AddLabel(scene, "Level").alignment = TextAnchor::MiddleCenter;
    scene.Frame();
    UiScene::Coverage lit = scene.Where(Lit);
    heights[i] = lit.maxY - lit.minY + 1;
  }
  EXPECT_NEAR(float(heights[1]) / float(heights[0]), 1.423f, 0.08f);
}

}  // namespace
}  // namespace engine
