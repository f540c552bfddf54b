#pragma once
// Small scenes drawn offscreen for the render tests: a temporary content folder holding pictures
// the test paints itself, a world with an offscreen render system and a main camera, and the
// pixels of the last frame's screenshot, read in top-left coordinates as on a picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
  }
};

inline constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};
// The test camera's background: a grey no picture uses.
inline constexpr Rgba kBackground{51, 51, 51};

/// A pixel expected in a screenshot (top-left coordinates).
struct Probe {
  int x, y;
  Rgba color;
};

inline Color ToColor(Rgba c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

inline std::filesystem::path FreshFolder() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("ks-render-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sprites");
  return dir;
}

class RenderScene {
 public:
  explicit RenderScene(int width = 1280, int height = 800)
      : content(FreshFolder()), world(WorldConfig{content}) {
    StaticState::ResetAll();
    RegisterRenderTypes(TypeRegistry::Global());
    RenderConfig config;
    config.offscreen = true;
    config.width = width;
    config.height = height;
    std::string error;
    auto system = RenderSystem::Create(config, &error);
    EXPECT_NE(system, nullptr) << error;
    render = &world.AddSystem(std::move(system));
    Object& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().localPosition = {0, 0, -10};
    camera = eye.AddComponent<Camera>();
    camera->backgroundColor = ToColor(kBackground);
  }
  ~RenderScene() {
    if (shot_) SDL_FreeSurface(shot_);
    std::error_code ignored;
    std::filesystem::remove_all(content, ignored);
  }

  /// Paints a picture `folder`/<name>.png, colour by pixel (x right, y down as in the file), with
  /// an optional sprite metadata file beside it.
  void Picture(const std::string& name, int w, int h, std::function<Rgba(int x, int y)> paint,
               const nlohmann::json& meta = nullptr, const std::string& folder = "sprites") {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgba c = paint(x, y);
        auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
        row[x] = SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
      }
    std::filesystem::create_directories(content / folder);
    IMG_SavePNG(s, (content / folder / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
    if (!meta.is_null()) std::ofstream(content / folder / (name + ".json")) << meta.dump();
  }
  void SolidPicture(const std::string& name, int w, int h, Rgba c,
                    const nlohmann::json& meta = nullptr) {
    auto solid = [c](int, int) { return c; };
    Picture(name, w, h, solid, meta);
  }
  void WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((content / relative).parent_path());
    std::ofstream(content / relative) << text;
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

  /// Runs one frame and keeps its screenshot for Pixel.
  void Frame() {
    world.Frame(1.0 / 60);
    auto file = content / "shot.png";
    ASSERT_TRUE(render->Screenshot(file));
    if (shot_) SDL_FreeSurface(shot_);
    shot_ = IMG_Load(file.string().c_str());
    ASSERT_NE(shot_, nullptr);
  }
  int shotWidth() const { return shot_ ? shot_->w : 0; }
  int shotHeight() const { return shot_ ? shot_->h : 0; }
  /// A pixel of the last screenshot, from its top left.
  Rgba Pixel(int x, int y) const {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    if (!shot_ || x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {-1, -1, -1, -1};
    const Uint8* p = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch +
                     x * shot_->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, p, shot_->format->BytesPerPixel);
    SDL_GetRGBA(value, shot_->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  /// The pixel at a world point.
  Rgba PixelAtWorld(Vec2 p) const {
    Vec3 s = camera->WorldToScreenPoint(Vec3(p));
    return Pixel(int(std::floor(s.x)), int(std::floor(shotHeight() - s.y)));
  }
  /// Pixels of the last screenshot that differ from the background, and their bounds.
  struct Coverage {
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  };
  Coverage NonBackground() const {
    Coverage c;
    for (int y = 0; y < shotHeight(); ++y)
      for (int x = 0; x < shotWidth(); ++x)
        if (Pixel(x, y) != kBackground) {
          ++c.count;
          c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
          c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
        }
    return c;
  }

  std::filesystem::path content;
  World world;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;

 private:
  SDL_Surface* shot_ = nullptr;
};

}  // namespace engine::test
