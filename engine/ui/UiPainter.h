#pragma once
// What UI graphics draw with: the SDL renderer of the frame, its texture and text caches, the
// font measurer for wrapping, and the one conversion from engine screen pixels (bottom-left
// origin, y up) to SDL's target pixels (top-left origin, y down).
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureSpans.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class FontMetrics;
class TextCache;
class TextureCache;

class UiPainter {
 public:
  UiPainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts, FontMetrics& fonts,
            int targetHeight);

  TextureCache& textures() const { return textures_; }
  TextCache& texts() const { return texts_; }
  FontMetrics& fonts() const { return fonts_; }

  /// A screen rect as SDL target pixels, its edges snapped to whole pixels so that neighbouring
  /// pieces meet without gaps.
  SDL_FRect ToTarget(const UiRect& screen) const;
  /// A screen point as SDL target pixels.
  Vec2 ToTarget(Vec2 screen) const;

  /// Draws `src` of the texture (all of it when null) over a screen rect, tinted.
  void DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const UiRect& screen, Color tint);
  /// Draws every pairing of column spans `xs` and row spans `ys` (screen pixels, texels from the
  /// texture's left and bottom) of a texture `texelHeight` texels high.
  void DrawSpans(SDL_Texture* texture, int texelHeight, const std::vector<TextureSpan>& xs,
                 const std::vector<TextureSpan>& ys, Color tint);
  /// Fills a convex polygon given as a fan around its first point (screen pixels) with the
  /// texture stretched over `textureRect`, tinted.
  void DrawFan(SDL_Texture* texture, const UiRect& textureRect, const std::vector<Vec2>& fan,
               Color tint);

 private:
  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextCache& texts_;
  FontMetrics& fonts_;
  int targetHeight_;
};

}  // namespace engine
