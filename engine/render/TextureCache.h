#pragma once
// GPU textures of one SDL renderer, made once per picture and kept by the picture's name. A
// picture is decoded when its texture is made, and its decoded pixels are let go once the
// texture holds them.
#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache() { Clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of a picture, made on first use; nullptr when the picture cannot be decoded or
  /// SDL cannot make it (logged once, not again on every frame).
  SDL_Texture* Get(const Image& image);
  /// A 1 x 1 white texture, tinted to fill plain coloured shapes.
  SDL_Texture* White();
  /// Destroys every texture.
  void Clear();
  size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    const Image* image = nullptr;  // a reloaded picture under the same name gets a new texture
    SDL_Texture* texture = nullptr;
    bool failed = false;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> textures_;
  SDL_Texture* white_ = nullptr;
};

}  // namespace engine
