#pragma once
// Small UI scenes for the UI tests: a world with input, the UI system and an offscreen render
// system of a chosen screen size, a main camera looking at the origin, a throw-away content
// folder, and helpers to build canvases and elements, to press and drag as a player would (in
// top-left pixels, as a screenshot reads), and to read the last frame's pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::uitest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
  }
};

inline constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
// The camera's background: a grey no test graphic uses.
inline constexpr Rgba kBackground{51, 51, 51};

inline Color ToColor(Rgba c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

/// Where an element sits in its parent, as scene data writes it.
struct Layout {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

/// Records the operations bound to it and the clicks it hears, in one shared list.
class Recorder : public Component {
 public:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Operation("Pick", &Recorder::Pick);
    t.Operation("Ping", &Recorder::Ping);
  }
  void Pick(int n) { Calls().push_back(object().name + ".Pick(" + std::to_string(n) + ")"); }
  void Ping() { Calls().push_back(object().name + ".Ping"); }
  void OnMouseDown() override { Calls().push_back(object().name + ".OnMouseDown"); }
};

inline std::filesystem::path FreshFolder() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("ks-ui-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sprites");
  return dir;
}

class UiScene {
 public:
  explicit UiScene(int width = 1280, int height = 800)
      : content(FreshFolder()), world(WorldConfig{content}) {
    StaticState::ResetAll();
    Log::SetConsole(false);
    RegisterTypes();
    Recorder::Calls().clear();
    input = &world.AddSystem(std::make_unique<InputSystem>(width, height));
    ui = &world.AddSystem(std::make_unique<UiSystem>());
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
  ~UiScene() {
    if (shot_) SDL_FreeSurface(shot_);
    std::error_code ignored;
    std::filesystem::remove_all(content, ignored);
  }

  static void RegisterTypes() {
    static const bool once = [] {
      TypeRegistry& r = TypeRegistry::Global();
      RegisterRenderTypes(r);
      RegisterPhysicsTypes(r);
      RegisterUiTypes(r);
      r.Register<Recorder>("Recorder");
      return true;
    }();
    (void)once;
  }

  // --- building --------------------------------------------------------------------------------
  Canvas& AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* canvas = world.CreateObject(name).AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return *canvas;
  }
  RectTransform& AddElement(const std::string& name, Object& parent, const Layout& l = {}) {
    auto* rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect->anchorMin = l.anchorMin;
    rect->anchorMax = l.anchorMax;
    rect->anchoredPosition = l.position;
    rect->sizeDelta = l.size;
    rect->pivot = l.pivot;
    return *rect;
  }
  RectTransform& AddElement(const std::string& name, Component& parent, const Layout& l = {}) {
    return AddElement(name, parent.object(), l);
  }
  UiImage& AddImage(RectTransform& rect, Rgba color) {
    auto* image = rect.object().AddComponent<UiImage>();
    image->color = ToColor(color);
    return *image;
  }
  /// Paints sprites/<name>.png, colour by pixel (x right, y down as in the file).
  void Picture(const std::string& name, int w, int h, std::function<Rgba(int x, int y)> paint,
               const std::string& meta = "") {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgba c = paint(x, y);
        auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
        row[x] = SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
      }
    IMG_SavePNG(s, (content / "sprites" / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
    if (!meta.empty()) std::ofstream(content / "sprites" / (name + ".json")) << meta;
  }
  void WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((content / relative).parent_path());
    std::ofstream(content / relative) << text;
  }

  // --- the pointer, in top-left pixels ---------------------------------------------------------
  void Press(Vec2 at) {
    input->PointerDown(at.x, at.y);
    Frame();
  }
  void Move(Vec2 to) {
    input->PointerMove(to.x, to.y);
    Frame();
  }
  void Release() {
    input->PointerUp();
    Frame();
  }
  /// Press, release a frame later.
  void Tap(Vec2 at) {
    Press(at);
    Release();
  }

  // --- frames and pixels -----------------------------------------------------------------------
  /// Runs one frame and keeps its picture for Pixel.
  void Frame() {
    world.Frame(1.0 / 60);
    if (shot_) SDL_FreeSurface(shot_);
    shot_ = render->ReadPixels();
    ASSERT_NE(shot_, nullptr);
  }
  /// A pixel of the last frame, from its top left.
  Rgba Pixel(int x, int y) const {
    if (!shot_ || x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {-1, -1, -1, -1};
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, shot_->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  /// The pixels of the last frame that pass the test: how many, and their bounds.
  struct Coverage {
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  };
  Coverage Where(const std::function<bool(Rgba)>& wanted) const {
    Coverage c;
    for (int y = 0; shot_ && y < shot_->h; ++y)
      for (int x = 0; x < shot_->w; ++x)
        if (wanted(Pixel(x, y))) {
          ++c.count;
          c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
          c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
        }
    return c;
  }
  Coverage Where(Rgba color) const {
    return Where([color](Rgba p) { return p == color; });
  }
  Coverage NotBackground() const {
    return Where([](Rgba p) { return p != kBackground; });
  }

  std::filesystem::path content;
  World world;
  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;

 private:
  SDL_Surface* shot_ = nullptr;
};

}  // namespace engine::uitest
