#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

namespace engine {

SDL_Texture* TextureCache::Get(const Image& image) {
  Entry& entry = textures_[image.key()];
  if (entry.image == &image && (entry.texture || entry.failed)) return entry.texture;
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry = Entry{&image, nullptr, false};
  // The picture is decoded here, the first time it is drawn; a picture that cannot be decoded
  // has said so once in the log and is skipped from then on.
  SDL_Surface* pixels = image.surface();
  if (!pixels) {
    entry.failed = true;
    return nullptr;
  }
  entry.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
  if (!entry.texture) {
    entry.failed = true;
    Log::Error("cannot make a texture of " + image.key() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  // The texture holds its own copy of the pixels (in memory, for the software renderer); the
  // decoded one would only double what the picture costs. Whoever needs the pixels again
  // decodes the file again.
  image.opaque();  // known from the decoded pixels, before they go
  image.ReleasePixels();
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
