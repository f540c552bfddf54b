// Texts far too long to draw (scene data of megabytes): the beginning is drawn, the log says so
// once for as long as the text stays, and nothing reaches the font library that it cannot lay
// out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderScene.h"
#include "engine/core/Log.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

using namespace test;

constexpr size_t kCap = TextCache::kMaxDrawnBytes;

// "Goal! Goal! ..." in lines of ten words, `bytes` long: many lines, none very wide.
std::string Chant(size_t bytes) {
  std::string text;
  for (int word = 0; text.size() < bytes; ++word) text += (word % 10 == 9) ? "Goal!\n" : "Goal! ";
  text.resize(bytes);
  return text;
}

int WarningsAbout(const std::string& fragment) {
  int n = 0;
  for (const LogEntry& e : Log::Captured())
    n += e.level == LogLevel::Warning && e.text.find(fragment) != std::string::npos;
  return n;
}

TEST(DrawnPart, KeepsWhatFitsAndCutsLongTextAtAWholeCharacter) {
  const std::string e = "\xC3\xA9";  // "é": two bytes
  struct Case {
    const char* what;
    std::string text;
    size_t drawn;
  };
  const std::vector<Case> cases = {
      {"a label", "Score :120", 10},
      {"exactly the limit", std::string(kCap, 'a'), kCap},
      {"one byte over", std::string(kCap + 1, 'a'), kCap},
      // "é" spans the limit: it is left out whole, never halved
      {"a character across the limit", std::string(kCap - 1, 'a') + e + "tail", kCap - 1},
      {"a character ending at the limit", std::string(kCap - 2, 'a') + e + "tail", kCap},
      {"eight mebibytes", Chant(8u << 20), kCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string_view drawn = DrawnPart(c.text);
    EXPECT_EQ(drawn.size(), c.drawn);
    EXPECT_EQ(drawn, std::string_view(c.text).substr(0, c.drawn));
  }
}

TEST(TextLimits, AHugeWorldTextDrawsItsBeginningAndWarnsOnce) {
  RenderScene scene;
  Log::ClearCapture();
  Object& sign = scene.world.CreateObject("Sign");
  sign.transform().localPosition = {-7, 4.5f, 0};
  auto* mesh = sign.AddComponent<TextMesh>();
  mesh->fontSize = 3;  // small, so the first lines land on the screen
  mesh->color = ToColor(kWhite);
  mesh->text = Chant(8u << 20);
  for (int frame = 0; frame < 5; ++frame) scene.Frame();

  EXPECT_GT(scene.Where(kWhite).count, 1000) << "the first lines of the text are drawn";
  EXPECT_EQ(WarningsAbout("Sign: a text of 8388608 bytes is too long to draw; only its first " +
                          std::to_string(kCap) + " bytes are shown"),
            1);

  // Another text too long warns again, once; a text that fits says nothing.
  mesh->text = Chant(5u << 20);
  for (int frame = 0; frame < 5; ++frame) scene.Frame();
  EXPECT_EQ(WarningsAbout("Sign: a text of 5242880 bytes"), 1);
  mesh->text = "Kick off!";
  scene.Frame();
  EXPECT_EQ(WarningsAbout("Sign:"), 2);
  EXPECT_GT(scene.Where(kWhite).count, 100);
}

TEST(TextLimits, ThePictureOfACutTextIsThatOfItsBeginning) {
  RenderScene scene;
  TextCache& texts = scene.render->texts();
  const std::string huge = Chant(8u << 20);
  const TextTexture* whole = texts.Get(huge, 20, false);
  ASSERT_NE(whole, nullptr);
  const int width = whole->width, height = whole->height;
  const TextTexture* beginning = texts.Get(huge.substr(0, kCap), 20, false);
  ASSERT_NE(beginning, nullptr);
  EXPECT_EQ(width, beginning->width);
  EXPECT_EQ(height, beginning->height);
  EXPECT_EQ(whole, beginning) << "one picture for both: the cache keys on what is drawn";
}

TEST(TextLimits, ALineTooWideForAPictureIsNotDrawnAndWarnsOnce) {
  RenderScene scene;
  Log::ClearCapture();
  TextCache& texts = scene.render->texts();
  const std::string line(kCap, 'W');  // one line, hundreds of thousands of pixels at 100 px
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(texts.Get(line, 100, true), nullptr);
    texts.EndFrame();
  }
  EXPECT_EQ(WarningsAbout("too large to draw; it is not shown"), 1);
  // Text of an ordinary size is still drawn at that size.
  EXPECT_NE(texts.Get("Level Compelted", 100, true), nullptr);
}

}  // namespace
}  // namespace engine
