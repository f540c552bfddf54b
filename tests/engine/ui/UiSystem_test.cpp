#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

using namespace uitest;

// The camera shows 80 pixels a world unit with the world origin at pixel (640, 400) from the top
// left. A 2 x 2 box stands at world (-4, 0): pixels 240..399 across, 320..479 down. A 200 x 100
// button is in the middle of the screen, a panel image without a button at the top right, and a
// decoration that catches no pointer over the box's left half.
struct RoutingScene : UiScene {
  RoutingScene() {
    Object& box = world.CreateObject("Box");
    box.transform().localPosition = {-4, 0, 0};
    box.AddComponent<BoxCollider>()->size = {2, 2, 1};
    box.AddComponent<Recorder>();
    box.AddComponent<Recorder>()->SetEnabled(false);

    Canvas& canvas = AddCanvas();
    RectTransform& play = AddElement("Play", canvas, {.size = {200, 100}});
    AddImage(play, kWhite);
    play.object().AddComponent<Button>()->onClick.push_back(
        Binding{&box, "Recorder", "Ping", std::nullopt});
    AddImage(AddElement("Panel", canvas, {{1, 1}, {1, 1}, {-100, -100}, {150, 150}}), kBlue);
    RectTransform& glow = AddElement("Glow", canvas, {.position = {-360, 0}, .size = {80, 160}});
    AddImage(glow, kGreen).raycastTarget = false;
  }
};

TEST(UiSystem, APressThatStartsOnTheUiBelongsToItUntilReleased) {
  struct Case {
    std::string name;
    Vec2 at;
    bool taken;
    std::vector<std::string> calls;  // after press and release
  };
  const std::vector<Case> cases = {
      {"on a button", {640, 400}, true, {"Box.Ping"}},
      {"on a panel without a button", {1140, 100}, true, {}},
      {"on the box in the scene", {360, 420}, false, {"Box.OnMouseDown"}},
      {"on a graphic that catches no pointer, over the box",
       {260, 400},
       false,
       {"Box.OnMouseDown"}},
      {"on nothing at all", {900, 700}, false, {}},
  };
  for (const Case& c : cases) {
    RoutingScene scene;
    scene.Frame();
    EXPECT_FALSE(scene.ui->pressTakenByUi()) << c.name;
    scene.input->PointerMove(c.at.x, c.at.y);
    scene.Frame();
    EXPECT_EQ(UiSystem::PointerOverUi(scene.world), c.taken) << c.name << ", hovering";

    scene.Press(c.at);
    EXPECT_EQ(UiSystem::PressTakenByUi(scene.world), c.taken) << c.name << ", press frame";
    scene.Frame();
    EXPECT_EQ(scene.ui->pressTakenByUi(), c.taken) << c.name << ", held";
    scene.Release();
    EXPECT_EQ(scene.ui->pressTakenByUi(), c.taken) << c.name << ", release frame";
    scene.Frame();
    EXPECT_FALSE(scene.ui->pressTakenByUi()) << c.name << ", after";
    EXPECT_EQ(Recorder::Calls(), c.calls) << c.name;
  }
}

TEST(UiSystem, PickingReachesObjectsOnAnyLayerOnlyWhenThePointerGoesDown) {
  RoutingScene scene;
  scene.world.Find("Box")->layer = kIgnoreRaycastLayer;
  scene.Press({360, 420});
  scene.Move({380, 430});
  scene.Frame();
  scene.Release();
  EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{"Box.OnMouseDown"});
}

TEST(UiSystem, TheTopmostElementUnderThePointerTakesThePress) {
  struct Case {
    std::string name;
    int lowerOrder, upperOrder;
    std::string clicked;
  };
  // Two buttons on two canvases cover the same spot; "Back" is made first.
  const std::vector<Case> cases = {
      {"the later canvas", 0, 0, "Front.Ping"},
      {"the higher sorting order", 1, 0, "Back.Ping"},
  };
  for (const Case& c : cases) {
    UiScene scene;
    for (auto [name, order] : {std::pair{"Back", c.lowerOrder}, std::pair{"Front", c.upperOrder}}) {
      Canvas& canvas = scene.AddCanvas(std::string(name) + "Canvas", order);
      RectTransform& rect = scene.AddElement(name, canvas);
      scene.AddImage(rect, kWhite);
      rect.object().AddComponent<Recorder>();
      rect.object().AddComponent<Button>()->onClick.push_back(
          Binding{&rect.object(), "Recorder", "Ping", std::nullopt});
    }
    scene.Tap({640, 400});
    EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{c.clicked}) << c.name;
  }
}

}  // namespace
}  // namespace engine
