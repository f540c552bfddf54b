#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

using namespace uitest;

// A 600 x 300 list in the middle of a 1920 x 1080 screen (scale factor 1.42302, so the list is
// 853.8 x 426.9 pixels, 533.1..1386.9 across and 326.5..753.5 down). Its content is a wide strip
// with a level button at its middle (around pixel 1245, 540); the strip reaches past the list's
// right edge and off the screen.
struct ListScene : UiScene {
  static constexpr float kScale = 1.42302f;
  ListScene() : UiScene(1920, 1080) {
    Canvas& canvas = AddCanvas();
    RectTransform& view = AddElement("List", canvas, {.size = {600, 300}});
    AddImage(view, kBlue);
    scroll = view.object().AddComponent<ScrollRect>();
    content = &AddElement("Strip", view, {.position = {200, 0}, .size = {1200, 200}});
    AddImage(*content, kGreen);
    scroll->content = content;
    RectTransform& level = AddElement("Level3", *content, {.size = {100, 100}});
    AddImage(level, kWhite);
    level.object().AddComponent<Recorder>();
    level.object().AddComponent<Button>()->onClick.push_back(
        Binding{&level.object(), "Recorder", "Ping", std::nullopt});
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST(ScrollRect, DraggingInsideTheListMovesTheContentWithThePointer) {
  struct Case {
    std::string name;
    Vec2 from, to;
    float movedX;  // canvas units
    bool clicked;
  };
  const float pixels = 100 * ListScene::kScale;  // 100 canvas units on this screen
  // clang-format off
  const std::vector<Case> cases = {
      {"a drag on the list's background", {700, 400}, {700 - pixels, 450}, -100, false},
      {"a drag that starts on a button scrolls and does not click",
       {1245, 540}, {1245 + pixels, 540}, 100, false},
      {"a short wobble on a button is still a click", {1245, 540}, {1251, 543}, 0, true},
      {"a press on content outside the list does not scroll", {1500, 540}, {1300, 540}, 0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    ListScene scene;
    scene.Press(c.from);
    scene.Move(Lerp(c.from, c.to, 0.5f));
    scene.Move(c.to);
    EXPECT_EQ(scene.scroll->dragging(), c.movedX != 0) << c.name;
    EXPECT_NEAR(scene.content->anchoredPosition.x, 200 + c.movedX, 0.01) << c.name;
    EXPECT_EQ(scene.content->anchoredPosition.y, 0) << c.name << ": horizontal only";
    scene.Release();
    EXPECT_FALSE(scene.scroll->dragging()) << c.name;
    EXPECT_NEAR(scene.content->anchoredPosition.x, 200 + c.movedX, 0.01) << c.name << ", stays";
    EXPECT_EQ(Recorder::Calls().size(), c.clicked ? 1u : 0u) << c.name;
  }
}

TEST(ScrollRect, TheContentIsDrawnWhereTheDragLeftIt) {
  ListScene scene;
  scene.Frame();
  EXPECT_EQ(scene.Pixel(1245, 540), kWhite);
  const float pixels = 200 * ListScene::kScale;
  scene.Press({1000, 400});
  scene.Move({1000 - pixels, 400});
  scene.Release();
  EXPECT_EQ(scene.Pixel(1245, 540), kGreen);
  EXPECT_EQ(scene.Pixel(int(1245 - pixels), 540), kWhite);
}

}  // namespace
}  // namespace engine
