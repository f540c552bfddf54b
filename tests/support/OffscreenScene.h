#pragma once
// A world drawn offscreen for the tests that read pixels: a throw-away content folder holding
// pictures the test paints itself, an offscreen render system of a chosen screen size, a main
// camera looking at the origin over a grey no picture uses, and the last frame's pixels read in
// top-left coordinates, as on a picture.
#include <SDL.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/ContentFolder.h"

namespace kstest {

// The colours tests paint and read; a fixture's users take them in with one using-directive.
inline namespace pixels {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
  }
};

inline constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};
// The camera's background: a grey no test picture uses.
inline constexpr Rgba kBackground{51, 51, 51};

inline engine::Color ToColor(Rgba c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace pixels

class OffscreenScene {
 public:
  virtual ~OffscreenScene();
  OffscreenScene(const OffscreenScene&) = delete;
  OffscreenScene& operator=(const OffscreenScene&) = delete;

  /// Paints `folder`/<name>.png colour by pixel (x right, y down as in the file), with the
  /// metadata text `meta` beside it as <name>.json unless it is empty.
  void Picture(const std::string& name, int w, int h,
               const std::function<Rgba(int x, int y)>& paint, const std::string& meta = "",
               const std::string& folder = "sprites") const;
  /// Writes a content file from text.
  void WriteFile(const std::string& relative, const std::string& text) const {
    content.Write(relative, text);
  }

  /// Runs one frame and keeps its picture for Pixel.
  void Frame();
  int shotWidth() const { return shot_ ? shot_->w : 0; }
  int shotHeight() const { return shot_ ? shot_->h : 0; }
  /// A pixel of the last frame, from its top left; (-1, -1, -1, -1) outside it.
  Rgba Pixel(int x, int y) const;

  /// The pixels of the last frame that pass a test: how many, and their bounds.
  struct Coverage {
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  };
  Coverage Where(const std::function<bool(Rgba)>& wanted) const;
  Coverage Where(Rgba color) const;
  Coverage NotBackground() const;

  ContentFolder content;
  engine::World world;
  engine::RenderSystem* render = nullptr;
  engine::Camera* camera = nullptr;

 protected:
  /// A world over a fresh content folder (with an empty sprites/), the process state reset.
  OffscreenScene();
  /// Adds the offscreen render system and the main camera (at z = -10); called after the
  /// systems that must run before drawing.
  void OpenScreen(int width, int height);
  /// The frame just drawn, read back from the renderer.
  virtual SDL_Surface* CaptureFrame();

 private:
  SDL_Surface* shot_ = nullptr;
};

}  // namespace kstest
