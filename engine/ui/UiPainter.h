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

/// Mirroring of the pieces that make up one picture: each piece's position is reflected across
/// the picture's centre lines and its texture is flipped, so the whole picture turns over as it
/// does under a negative scale.
struct UiMirror {
  bool x = false, y = false;
  /// The centre of the picture, engine screen pixels.
  Vec2 center;

  /// A screen point / rect after mirroring.
  Vec2 Apply(Vec2 p) const;
  UiRect Apply(const UiRect& r) const;
  /// The texture flip SDL needs for a mirrored piece.
  SDL_RendererFlip Flip() const;
};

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

  /// Draws `src` of the texture (all of it when null) over a screen rect, tinted and flipped as
  /// asked. An opaque texture under a tint of full alpha is copied without blending.
  void DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const UiRect& screen, Color tint,
                   SDL_RendererFlip flip = SDL_FLIP_NONE, bool opaqueTexture = false);
  /// Draws every pairing of column spans `xs` and row spans `ys` (screen pixels, texels from the
  /// texture's left and bottom) of a texture `texelHeight` texels high, the whole grid mirrored
  /// as asked.
  void DrawSpans(SDL_Texture* texture, int texelHeight, const std::vector<TextureSpan>& xs,
                 const std::vector<TextureSpan>& ys, Color tint, const UiMirror& mirror = {},
                 bool opaqueTexture = false);
  /// Fills every pairing of column spans `xs` and row spans `ys` with a plain colour: what a
  /// white picture tinted that colour would show, without the renderer's tinted (slow) copy.
  void FillSpans(const std::vector<TextureSpan>& xs, const std::vector<TextureSpan>& ys, Color tint,
                 const UiMirror& mirror = {});
  /// Fills a convex polygon given as a fan around its first point (screen pixels) with the
  /// texture stretched over `textureRect`, tinted; with a mirror the polygon and its texture
  /// turn over together.
  void DrawFan(SDL_Texture* texture, const UiRect& textureRect, const std::vector<Vec2>& fan,
               Color tint, const UiMirror& mirror = {});

 private:
  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextCache& texts_;
  FontMetrics& fonts_;
  int targetHeight_;
};

}  // namespace engine
