#pragma once
// A decoded picture in memory (RGBA, 8 bits a channel), shared by the sprites and materials that
// use it. Decoding happens once per file; each renderer makes its own GPU texture from it, so a
// picture can be loaded while a scene is read, before any window exists.
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

class Image {
 public:
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  /// Decodes a PNG (or any format SDL_image reads) once per path; nullptr when it cannot be read.
  static std::shared_ptr<const Image> Load(const std::filesystem::path& file);
  /// Wraps a surface made in code under a unique key; takes ownership. nullptr for a null surface.
  static std::shared_ptr<const Image> FromSurface(std::string key, SDL_Surface* surface);
  /// Forgets every decoded file (images in use stay alive with their users).
  static void ClearCache();

  /// Identifies the picture for texture caches: the file path, or the key given to FromSurface.
  const std::string& key() const { return key_; }
  /// Size in pixels.
  int width() const;
  int height() const;
  /// The pixels, in SDL_PIXELFORMAT_RGBA32.
  SDL_Surface* surface() const { return surface_; }
  /// No pixel is even partly transparent: drawing it untinted needs no blending.
  bool opaque() const { return opaque_; }

 private:
  Image(std::string key, SDL_Surface* surface);
  std::string key_;
  SDL_Surface* surface_ = nullptr;
  bool opaque_ = false;
};

}  // namespace engine
