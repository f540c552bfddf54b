#pragma once
// Draws the world, in a window or offscreen. Both back ends draw through the same SDL_Renderer
// code; offscreen draws with SDL's software renderer into a surface in memory, which makes
// headless runs and their screenshots deterministic.
//
// A frame: the screen is cleared to black; cameras draw in depth order (lower first), each
// clearing with its background colour when it clears, then its visible renderers in order of
// sortingOrder, distance (farther first) and creation; then the screen-space overlays (the UI)
// are drawn over everything; then a window shows the frame.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/PiecePictures.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Camera;
class Renderer;
class World;

/// A size in pixels.
struct ScreenSize {
  int width = 1280, height = 800;
  constexpr bool operator==(const ScreenSize&) const = default;
};

struct RenderConfig {
  /// Draw into memory instead of a window (headless runs, tests, benchmarks).
  bool offscreen = false;
  /// The window's first size, or the offscreen frame's size.
  int width = 1280, height = 800;
  std::string title = "Kickshot";
  /// Window only: start in desktop full screen.
  bool fullscreen = false;
  /// Window only: wait for the display's refresh when showing a frame.
  bool vsync = true;
};

/// Draws over the finished camera pictures, in target pixels (origin top left) of a target
/// `width` x `height` pixels.
using Overlay = std::function<void(SDL_Renderer* renderer, int width, int height)>;

class RenderSystem : public System {
 public:
  /// Opens the back end; nullptr with `error` set when SDL refuses.
  static std::unique_ptr<RenderSystem> Create(const RenderConfig& config,
                                              std::string* error = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// Draws the frame and, in a window, shows it.
  void Render(World& world) override;
  /// Draws the frame without showing it.
  void Draw(World& world);
  /// Takes the window's events: F11 toggles desktop full screen. True when the event was used.
  bool HandleEvent(const SDL_Event& event);

  /// The size drawing uses now: the window's real size, or the offscreen frame's.
  ScreenSize size() const;
  /// The screen size of the world's render system, or 1280 x 800 when it has none.
  static ScreenSize ScreenSizeOf(const World& world);
  bool offscreen() const { return offscreen_; }
  bool fullscreen() const;
  void SetFullscreen(bool on);

  /// Saves the last drawn frame as a PNG; false (with a log error) when it cannot.
  bool Screenshot(const std::filesystem::path& file);
  /// The last drawn frame as a new RGBA32 surface (the caller frees it); nullptr on failure. A
  /// window has shown its frame and may have lost it: the world is drawn again, unshown, as it
  /// was last drawn, and that is read.
  SDL_Surface* ReadPixels();

  /// Adds a screen-space drawing; overlays run by `order`, then in the order added. Returns an id.
  int AddOverlay(Overlay overlay, int order = 0);
  void RemoveOverlay(int id);

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  TextureCache& textures() { return *textures_; }
  TextCache& texts() { return *texts_; }
  /// Pictures of tiled and sliced sprites that stand still (one copy each a frame).
  PiecePictures& piecePictures() { return *pieces_; }

  /// What the last frame drew.
  struct FrameStats {
    int cameras = 0, renderers = 0, pieces = 0;  // pieces: the world's copies
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct OverlayEntry {
    int id, order;
    Overlay draw;
  };
  RenderSystem() = default;
  bool OpenWindow(const RenderConfig& config, std::string& error);
  bool OpenOffscreen(const RenderConfig& config, std::string& error);
  void FinishOpening();
  void ResetRenderState();
  void DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers, ScreenSize size);

  bool offscreen_ = false;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // The world last drawn. A window draws straight onto the screen's own buffer, whose pixels
  // are undefined once shown, so a screenshot draws this world again instead of keeping a
  // second full-screen picture of every frame for the rare one that is read.
  World* lastDrawn_ = nullptr;
  ScreenSize windowedSize_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<PiecePictures> pieces_;
  std::vector<OverlayEntry> overlays_;
  int nextOverlayId_ = 1;
  FrameStats stats_;
};

}  // namespace engine
