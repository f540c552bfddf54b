/*
 * Checks that UI pages written as scene JSON load through the scene manager into working canvases,
 * and that bad data is refused. The good page goes from kPage into a scene file, is loaded by
 * name, and is then tapped, read back as pixels and dumped as JSON. The click travels from the
 * resume button through its onClick binding to the Recorder on another object, whose shared call
 * list shows the argument. The bad page must fail to load and leave its reason in the log.
 */
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using namespace uitest;

// A pause page as a level designer writes it: a dimmed backdrop, a sliced panel, a label, a
// countdown ring, a resume button bound to an operation with an argument, and a list.
const char* kPage = R"({"objects": [
  {"name": "Page", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -200]},
      {"type": "Image", "color": "#202040", "imageType": "sliced"}]},
    {"name": "Title", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 250], "sizeDelta": [600, 80]},
      {"type": "Text", "text": "Paused", "fontSize": 48, "alignment": "MiddleCenter",
       "bold": true, "outline": true, "raycastTarget": false}]},
    {"name": "Timer", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [120, 120]},
      {"type": "Image", "fillMethod": "radial360", "fillAmount": 0.6, "color": [1, 0.8, 0]}]},
    {"name": "Resume", "components": [
      {"type": "RectTransform", "sizeDelta": [240, 90]},
      {"type": "Image", "color": [1, 1, 1]},
      {"type": "Button", "transition": "Scale", "clickSound": "",
       "onClick": [{"target": "Page", "component": "Recorder", "operation": "Pick", "argument": 3}]}]},
    {"name": "List", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [800, 150]},
      {"type": "Image"},
      {"type": "ScrollRect", "content": "Canvas/List/Strip"}],
     "children": [{"name": "Strip", "components": [{"type": "RectTransform"}]}]}
  ]}
]})";

TEST(UiTypes, APageWrittenInSceneDataLoadsDrawsAndClicks) {
  UiScene scene;
  scene.WriteFile("scenes/Pause.json", kPage);
  ASSERT_TRUE(scene.world.scenes().LoadNow("Pause"));
  Object& list = *scene.world.Find("Canvas")->FindChild("List");
  // The data gives content as the path Canvas/List/Strip, and Strip is a child written after the
  // component that names it, so the path has to find an object that appears later in the file.
  EXPECT_EQ(list.GetComponent<ScrollRect>()->content.Get(),
            list.FindChild("Strip")->GetComponent<RectTransform>());

  // Resume has no anchoredPosition, so its 240 x 90 rectangle is centred at (640, 400) on the 1280
  // x 800 screen.
  scene.Tap({640, 400});
  EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{"Page.Pick(3)"});
  EXPECT_EQ(scene.Pixel(640, 400), kWhite);
  // The panel stretches over the canvas with sizeDelta -200, which leaves a margin of 100 on each
  // side: (150, 150) falls inside it and (50, 50) outside.
  EXPECT_EQ(scene.Pixel(150, 150), (Rgba{0x20, 0x20, 0x40})) << "the panel";
  EXPECT_EQ(scene.Pixel(50, 50), (Rgba{0, 0, 0})) << "no camera left: the screen is clear";

  nlohmann::json dump = scene.world.Dump();
  std::string text = dump.dump();
  // The page spells these choices "sliced" and "radial360", so reading ignores case while the dump
  // writes the capitalised names.
  EXPECT_NE(text.find("\"Sliced\""), std::string::npos);
  EXPECT_NE(text.find("\"Radial360\""), std::string::npos);
}

TEST(UiTypes, AMisspelledChoiceIsRefusedWithItsPlace) {
  UiScene scene;
  scene.WriteFile("scenes/Bad.json", R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Canvas"}, {"type": "Image", "fillMethod": "Radial"}]}]})");
  EXPECT_FALSE(scene.world.scenes().LoadNow("Bad"));
  // Indices in the path count from 0, so components/1 is the Image, after the Canvas. Radial is
  // refused although Radial360 begins with it.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "/objects/0/components/1/fillMethod"));
  EXPECT_TRUE(Log::Contains("expected one of None|Horizontal|Radial360"));
}

}  // namespace
}  // namespace engine
