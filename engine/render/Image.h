#pragma once
// A picture (RGBA, 8 bits a channel), shared by the sprites and materials that use it. Loading a
// picture file reads only what a scene needs to lay it out (its size) and checks that the file is
// whole; the pixels are decoded the first time something asks for them, which for play is the
// first frame that draws it. A menu names the art of every world, and decoding all of it would
// be most of the start-up time and memory while the player sees one world.
//
// Each renderer makes its own GPU texture from the pixels; once it has, the texture cache hands
// the decoded copy back (ReleasePixels), and a later reader of surface() decodes the file again.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace engine {

class Image {
 public:
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  /// The picture of a file, once per path; nullptr (with an error logged) when the file is
  /// missing or is not a whole picture. A PNG is checked whole (every chunk and its checksum) and
  /// decoded later; other formats SDL_image reads are decoded here.
  static std::shared_ptr<const Image> Load(const std::filesystem::path& file);
  /// Wraps a surface made in code under a unique key; takes ownership. nullptr for a null surface.
  static std::shared_ptr<const Image> FromSurface(std::string key, SDL_Surface* surface);
  /// Forgets every loaded file (images in use stay alive with their users).
  static void ClearCache();
  /// Decode every file as it is loaded, so that a picture whose compressed data is damaged is
  /// reported by the loader rather than when it is first drawn (for checking content). Off by
  /// default.
  static void SetDecodeOnLoad(bool on);
  /// How many times a file's pixels have been decoded since start (each decode, not each file).
  static int DecodeCount();

  /// Identifies the picture for texture caches: the file path, or the key given to FromSurface.
  const std::string& key() const { return key_; }
  /// Size in pixels, known without decoding.
  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels, in SDL_PIXELFORMAT_RGBA32, decoded on first use; nullptr (with one error logged)
  /// when the file's data cannot be decoded. Valid until ReleasePixels.
  SDL_Surface* surface() const;
  /// The pixels if they are decoded now, else nullptr; never decodes.
  SDL_Surface* decodedSurface() const;
  /// No pixel is even partly transparent: drawing it untinted needs no blending. Decodes the
  /// pixels when the file's format cannot tell (a picture with an alpha channel).
  bool opaque() const;
  /// Frees the decoded pixels of a picture read from a file (a picture made in code keeps its
  /// own, as there is nothing to read them from again).
  void ReleasePixels() const;

 private:
  Image(std::string key, std::string file, int width, int height, int opaque);
  SDL_Surface* DecodeLocked() const;

  std::string key_;
  std::string file_;  // empty for a picture made in code
  int width_ = 0, height_ = 0;
  mutable std::mutex mutex_;  // the solver's searches may read one picture from two threads
  mutable SDL_Surface* surface_ = nullptr;
  mutable int opaque_ = -1;  // -1 not known until decoded
  mutable bool broken_ = false;
};

}  // namespace engine
