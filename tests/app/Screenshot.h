#pragma once
// A screenshot the binary wrote, read back as RGB pixels so a test can check what a player sees.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

namespace apptest {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return (r + g + b) / 3; }
};

/// A PNG as RGBA pixels, top-left origin as it reads; width 0 when the file is not a picture.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    Surface loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (loaded) surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

  /// The colour of the pixel x from the left, y from the top.
  Rgb At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + 4 * x;
    return {p[0], p[1], p[2]};
  }

  /// Mean brightness (0-255) of the block [x0, x1) x [y0, y1), sampled every 4 pixels: a
  /// whole strip judges a dimming or a fade better than one pixel that the camera may move.
  double MeanBrightness(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 4)
      for (int x = x0; x < x1; x += 4, ++n) sum += At(x, y).Brightness();
    return n ? sum / n : 0;
  }

 private:
  using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  Surface surface_{nullptr, SDL_FreeSurface};
};

}  // namespace apptest
