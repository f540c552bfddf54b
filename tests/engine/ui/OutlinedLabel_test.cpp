// An outlined label is drawn from one picture made when it last changed. Whatever changes (its
// words, colour, outline, size), the frames after show the label as it is now: exactly what a
// label built that way from the start shows, with nothing of the old picture left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using namespace uitest;

Text& AddOutlinedLabel(UiScene& scene) {
  Canvas& canvas = scene.AddCanvas();
  RectTransform& rect = scene.AddElement("Label", canvas, {.size = {500, 200}});
  auto* text = rect.object().AddComponent<Text>();
  text->text = "Score :0";
  text->fontSize = 40;
  text->bold = true;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 0.85f, 0.2f, 1};
  text->outline = true;
  text->outlineColor = {0.1f, 0.1f, 0.1f, 0.8f};
  text->outlineWidth = 2;
  return *text;
}

// The label's rect and a margin around it: pixels 380..899 across and 290..509 down.
std::vector<Rgba> Around(const UiScene& scene) {
  std::vector<Rgba> pixels;
  for (int y = 290; y < 510; ++y)
    for (int x = 380; x < 900; ++x) pixels.push_back(scene.Pixel(x, y));
  return pixels;
}

int Differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += !(a[i] == b[i]);
  return n;
}

TEST(OutlinedLabel, AfterAChangeItShowsWhatALabelMadeThatWayShows) {
  struct Change {
    const char* what;
    std::function<void(Text&)> apply;
  };
  const std::vector<Change> changes = {
      {"new words", [](Text& t) { t.text = "Score :1250"; }},
      {"shorter words", [](Text& t) { t.text = "0"; }},
      {"another colour",
       [](Text& t) {
         t.color = {0.2f, 0.9f, 0.4f, 1};
       }},
      {"another outline colour",
       [](Text& t) {
         t.outlineColor = {0.6f, 0.1f, 0.1f, 1};
       }},
      {"a wider outline", [](Text& t) { t.outlineWidth = 4; }},
      {"a larger size", [](Text& t) { t.fontSize = 56; }},
      {"the outline taken off", [](Text& t) { t.outline = false; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    UiScene changed;
    Text& label = AddOutlinedLabel(changed);
    changed.Frame();
    changed.Frame();  // steady: drawn from its picture
    const std::vector<Rgba> before = Around(changed);
    c.apply(label);
    changed.Frame();
    changed.Frame();

    UiScene fresh;
    c.apply(AddOutlinedLabel(fresh));
    fresh.Frame();
    fresh.Frame();

    EXPECT_GT(Differing(before, Around(changed)), 50) << "the change shows";
    EXPECT_EQ(Differing(Around(changed), Around(fresh)), 0);
  }
}

}  // namespace
}  // namespace engine
