/*
 * Draws a world without a window and reads the picture back for checks on single pixels or whole
 * areas. OpenScreen has to come before the first Frame, since it sets the renderer that Frame
 * reads from. Frame steps the world and replaces the stored surface, and the pixel queries look
 * only at that surface.
 */
#include "tests/support/OffscreenScene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"

namespace kstest {

// `content` is declared before `world`, so the folder exists when the world gets its path and is
// removed after the world is destroyed.
OffscreenScene::OffscreenScene() : world(engine::WorldConfig{content.path()}) {
  engine::StaticState::ResetAll();
  std::filesystem::create_directories(content / "sprites");
}

OffscreenScene::~OffscreenScene() {
  if (shot_) SDL_FreeSurface(shot_);
}

void OffscreenScene::OpenScreen(int width, int height) {
  engine::RenderConfig config;
  config.offscreen = true;
  config.width = width;
  config.height = height;
  std::string error;
  auto system = engine::RenderSystem::Create(config, &error);
  EXPECT_NE(system, nullptr) << error;
  // The world takes ownership; `render` is only a borrowed pointer.
  render = &world.AddSystem(std::move(system));
  engine::Object& eye = world.CreateObject("Main Camera");
  eye.tag = "MainCamera";
  eye.transform().localPosition = {0, 0, -10};
  camera = eye.AddComponent<engine::Camera>();
  camera->backgroundColor = ToColor(kBackground);
}

void OffscreenScene::Picture(const std::string& name, int w, int h,
                             const std::function<Rgba(int x, int y)>& paint,
                             const std::string& meta, const std::string& folder) const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = paint(x, y);
      // The pitch counts bytes, so a quarter of it steps one row in 32-bit pixels, padding
      // included.
      auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
      row[x] = SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
    }
  std::filesystem::create_directories(content / folder);
  IMG_SavePNG(s, (content / folder / (name + ".png")).string().c_str());
  SDL_FreeSurface(s);
  if (!meta.empty()) content.Write(folder + "/" + name + ".json", meta);
}

void OffscreenScene::Frame() {
  world.Frame(1.0 / 60);
  if (shot_) SDL_FreeSurface(shot_);
  shot_ = CaptureFrame();
  // ASSERT leaves only this function: after a failed capture the test goes on, and Pixel answers
  // -1 in each channel.
  ASSERT_NE(shot_, nullptr);
}

// The caller owns the surface and frees it, so an override must return one it doesn't keep.
SDL_Surface* OffscreenScene::CaptureFrame() { return render->ReadPixels(); }

Rgba OffscreenScene::Pixel(int x, int y) const {
  if (!shot_ || x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {-1, -1, -1, -1};
  const int bytes = shot_->format->BytesPerPixel;
  // Starts at zero because a format under four bytes a pixel fills only part of it.
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch + x * bytes,
              bytes);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(value, shot_->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

// Matches at (3, 5) and (7, 2) give count 2, x from 3 to 7 and y from 2 to 5. With no match the
// minima stay above the maxima, so look at the count first.
OffscreenScene::Coverage OffscreenScene::Where(const std::function<bool(Rgba)>& wanted) const {
  Coverage c;
  for (int y = 0; y < shotHeight(); ++y)
    for (int x = 0; x < shotWidth(); ++x)
      if (wanted(Pixel(x, y))) {
        ++c.count;
        c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
        c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
      }
  return c;
}

OffscreenScene::Coverage OffscreenScene::Where(Rgba color) const {
  return Where([color](Rgba p) { return p == color; });
}

OffscreenScene::Coverage OffscreenScene::NotBackground() const {
  return Where([](Rgba p) { return p != kBackground; });
}

}  // namespace kstest
