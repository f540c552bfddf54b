#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const Image>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Image>> cache;
  return cache;
}

// Every picture is kept in one pixel format so that tints, screenshots and tests agree on what a
// pixel holds whatever the file stored (palette, grey, RGB without alpha).
SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

bool AllOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] != 255) return false;  // RGBA32 keeps alpha in the fourth byte
  }
  return true;
}

}  // namespace

Image::Image(std::string key, SDL_Surface* surface)
    : key_(std::move(key)), surface_(surface), opaque_(AllOpaque(surface)) {}

Image::~Image() { SDL_FreeSurface(surface_); }

int Image::width() const { return surface_->w; }
int Image::height() const { return surface_->h; }

std::shared_ptr<const Image> Image::Load(const std::filesystem::path& file) {
  std::string key = file.lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SDL_Surface* surface = ToRgba(IMG_Load(key.c_str()));
  if (!surface) {
    Log::Error("cannot read picture " + key + ": " + IMG_GetError());
    return nullptr;
  }
  std::shared_ptr<const Image> image(new Image(key, surface));
  cache.emplace(key, image);
  return image;
}

std::shared_ptr<const Image> Image::FromSurface(std::string key, SDL_Surface* surface) {
  surface = ToRgba(surface);
  if (!surface) return nullptr;
  return std::shared_ptr<const Image>(new Image(std::move(key), surface));
}

void Image::ClearCache() { Cache().clear(); }

}  // namespace engine
