#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

namespace engine {

SDL_Texture* TextureCache::Get(const Image& image) {
  Entry& entry = textures_[image.key()];
  if (entry.texture && entry.image == &image) return entry.texture;
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.image = &image;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, image.surface());
  if (!entry.texture) {
    Log::Error("cannot make a texture of " + image.key() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  return entry.texture;
}

SDL_Texture* TextureCache::White() {
  if (white_) return white_;
  SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!pixel) return nullptr;
  SDL_FillRect(pixel, nullptr, SDL_MapRGBA(pixel->format, 255, 255, 255, 255));
  white_ = SDL_CreateTextureFromSurface(renderer_, pixel);
  SDL_FreeSurface(pixel);
  if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  return white_;
}

void TextureCache::Clear() {
  for (auto& [key, entry] : textures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  textures_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
}

}  // namespace engine
