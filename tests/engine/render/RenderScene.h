#pragma once
// Small scenes drawn offscreen for the render tests: the shared offscreen world with the render
// types registered, sprites placed in the world, and pixels checked by screen or world point.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/OffscreenScene.h"
#include "tests/support/WorldTest.h"

namespace engine::test {

using namespace kstest::pixels;

/// A pixel expected in a screenshot (top-left coordinates).
struct Probe {
  int x, y;
  Rgba color;
};

class RenderScene : public kstest::OffscreenScene {
 public:
  explicit RenderScene(int width = 1280, int height = 800) {
    kstest::RegisterOnce([](TypeRegistry& types) { RegisterRenderTypes(types); });
    OpenScreen(width, height);
  }

  /// Paints a picture `folder`/<name>.png, colour by pixel (x right, y down as in the file), with
  /// an optional sprite metadata file beside it.
  void Picture(const std::string& name, int w, int h,
               const std::function<Rgba(int x, int y)>& paint, const nlohmann::json& meta = nullptr,
               const std::string& folder = "sprites") {
    OffscreenScene::Picture(name, w, h, paint, meta.is_null() ? "" : meta.dump(), folder);
  }
  void SolidPicture(const std::string& name, int w, int h, Rgba c,
                    const nlohmann::json& meta = nullptr) {
    auto solid = [c](int, int) { return c; };
    Picture(name, w, h, solid, meta);
  }

  /// An object at `position` drawing the sprite `picture`.
  SpriteRenderer& AddSprite(const std::string& picture, Vec3 position = {0, 0, 0}) {
    Object& o = world.CreateObject(picture);
    o.transform().localPosition = position;
    auto* r = o.AddComponent<SpriteRenderer>();
    std::string problem;
    r->sprite = Sprite::Load(world.content(), picture, &problem);
    EXPECT_NE(r->sprite, nullptr) << problem;
    return *r;
  }

  /// Checks each probe against the last screenshot.
  void ExpectPixels(const std::vector<Probe>& probes, const std::string& label) const {
    for (const Probe& p : probes)
      EXPECT_EQ(Pixel(p.x, p.y), p.color) << label << " at (" << p.x << ", " << p.y << ")";
  }

  /// The pixel at a world point.
  Rgba PixelAtWorld(Vec2 p) const {
    Vec3 s = camera->WorldToScreenPoint(Vec3(p));
    return Pixel(int(std::floor(s.x)), int(std::floor(shotHeight() - s.y)));
  }

 protected:
  // Frames go through the screenshot file, so every render test also covers what a player's
  // screenshot holds.
  SDL_Surface* CaptureFrame() override {
    const std::filesystem::path file = content / "shot.png";
    EXPECT_TRUE(render->Screenshot(file));
    return IMG_Load(file.string().c_str());
  }
};

}  // namespace engine::test
