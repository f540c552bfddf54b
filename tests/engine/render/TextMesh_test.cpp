#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include "RenderScene.h"

namespace engine {
namespace {

using namespace test;

TextMesh& AddText(RenderScene& scene, const std::string& text, Vec3 position = {0, 0, 0}) {
  Object& o = scene.world.CreateObject("Label");
  o.transform().localPosition = position;
  auto* mesh = o.AddComponent<TextMesh>();
  mesh->text = text;
  mesh->fontSize = 10;  // one world unit an em: 80 pixels under the test camera
  return *mesh;
}

TEST(TextMesh, DrawsItsTextInItsColour) {
  RenderScene scene;
  TextMesh& label = AddText(scene, "Score :120");
  label.anchor = TextAnchor::MiddleCenter;
  label.color = ToColor(kRed);
  scene.Frame();
  RenderScene::Coverage ink = scene.NotBackground();
  EXPECT_GT(ink.count, 500);
  // The text lies around the object, a few units wide and under an em high.
  EXPECT_GT(ink.maxX - ink.minX, 200);
  EXPECT_LT(ink.maxY - ink.minY, 80);
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 640, 10);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 400, 12);
  // Fully covered glyph pixels take the colour itself.
  int red = 0;
  for (int y = ink.minY; y <= ink.maxY; ++y)
    for (int x = ink.minX; x <= ink.maxX; ++x) red += scene.Pixel(x, y) == kRed;
  EXPECT_GT(red, 100);
}

TEST(TextMesh, EmptyOrHiddenTextDrawsNothing) {
  for (bool hide : {false, true}) {
    RenderScene scene;
    TextMesh& label = AddText(scene, hide ? "hidden" : "");
    label.SetEnabled(!hide);
    scene.Frame();
    EXPECT_EQ(scene.NotBackground().count, 0) << (hide ? "disabled" : "empty");
  }
}

TEST(TextMesh, TheAnchorPointSitsOnTheObject) {
  struct Case {
    TextAnchor anchor;
    int side;  // -1: the text lies left of the object, 0: around it, 1: right of it
    int rise;  // -1: below, 0: around, 1: above
  };
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 1, -1},   {TextAnchor::UpperCenter, 0, -1},
      {TextAnchor::UpperRight, -1, -1}, {TextAnchor::MiddleLeft, 1, 0},
      {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, -1, 0},
      {TextAnchor::LowerLeft, 1, 1},    {TextAnchor::LowerCenter, 0, 1},
      {TextAnchor::LowerRight, -1, 1},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    AddText(scene, "Level :7").anchor = c.anchor;
    scene.Frame();
    RenderScene::Coverage ink = scene.NotBackground();
    std::string label = FieldTraits<TextAnchor>::Write(c.anchor).get<std::string>();
    ASSERT_GT(ink.count, 0) << label;
    // The object is at pixel (640, 400); rows grow downward.
    auto placed = [](int lo, int hi, int at, int direction) {
      if (direction > 0) return lo >= at - 1;
      if (direction < 0) return hi <= at + 1;
      return lo < at && hi > at;
    };
    EXPECT_TRUE(placed(ink.minX, ink.maxX, 640, c.side)) << label << " sideways";
    EXPECT_TRUE(placed(ink.minY, ink.maxY, 400, -c.rise)) << label << " up and down";
  }
}

TEST(TextMesh, SizeIsFontSizeTimesCharacterSizeTimesScale) {
  struct Case {
    int fontSize;
    float characterSize, scale;
    float emPixels;
  };
  const std::vector<Case> cases = {
      {10, 1, 1, 80}, {20, 0.5f, 1, 80}, {5, 1, 2, 80}, {10, 0.5f, 1, 40}, {0, 1, 1, 104},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    TextMesh& label = AddText(scene, "808");
    label.fontSize = c.fontSize;
    label.characterSize = c.characterSize;
    label.transform().localScale = {c.scale, c.scale, 1};
    scene.Frame();
    RenderScene::Coverage ink = scene.NotBackground();
    // Digits stand about three quarters of an em high.
    float digitHeight = float(ink.maxY - ink.minY + 1);
    EXPECT_NEAR(digitHeight / c.emPixels, 0.73, 0.06)
        << c.fontSize << " x " << c.characterSize << " x " << c.scale;
  }
}

}  // namespace
}  // namespace engine
