#pragma once
// What a renderer needs to draw for one camera: the SDL renderer, the texture caches and the
// camera's view. It owns the one conversion between world units and SDL's target pixels (origin
// top left, y down), so no renderer does that arithmetic itself.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureSpans.h"

namespace engine {

class Camera;
class PiecePictures;
class TextureCache;
class TextCache;

/// A rectangle in world units measured from a pivot point, y up, before rotation.
struct LocalRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// The same rectangle mirrored about the pivot's vertical / horizontal axis.
  LocalRect MirroredX() const { return {-x1, y0, -x0, y1}; }
  LocalRect MirroredY() const { return {x0, -y1, x1, -y0}; }
};

/// Where pieces go: a world pivot, a rotation about it, and whether textures are mirrored.
struct Placement {
  Vec2 pivot;
  float rotation = 0;  // degrees, counter-clockwise
  bool flipX = false, flipY = false;
};

class DrawContext {
 public:
  /// Without `pictures`, DrawSpansSteady draws every piece.
  DrawContext(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts,
              const Camera& camera, int width, int height, PiecePictures* pictures = nullptr);

  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() const { return textures_; }
  TextCache& texts() const { return texts_; }
  const Camera& camera() const { return camera_; }
  /// Target pixels per world unit.
  float pixelsPerUnit() const { return ppu_; }

  /// A world point in SDL target pixels (origin top left, y down).
  Vec2 WorldToTarget(Vec2 world) const;

  /// Draws `src` of the texture (all of it when null) over `rect` placed at `at`. Edges are
  /// snapped to whole pixels so that neighbouring pieces meet without gaps; pieces wholly off
  /// screen are skipped.
  void DrawPiece(SDL_Texture* texture, const SDL_Rect* src, const LocalRect& rect,
                 const Placement& at);
  /// Draws every pairing of the column spans `xs` and row spans `ys` of a texture `texelHeight`
  /// texels high; with a flip the whole grid is mirrored about the pivot.
  void DrawSpans(SDL_Texture* texture, int texelHeight, const std::vector<TextureSpan>& xs,
                 const std::vector<TextureSpan>& ys, const Placement& at);
  /// DrawSpans for a renderer `owner` that may stand still (tiled grounds and walls, scaled
  /// sprites): while it draws the same pieces frame after frame they come from one picture of
  /// them all at their size on screen, one unscaled copy (PiecePictures). `image` is the
  /// texture's picture. Turned sprites, and a single piece at its own size, draw as DrawSpans.
  void DrawSpansSteady(const void* owner, const void* image, SDL_Texture* texture, int texelHeight,
                       const std::vector<TextureSpan>& xs, const std::vector<TextureSpan>& ys,
                       const Placement& at);
  /// Copies drawn since the context was made (off-screen ones not counted).
  int piecesDrawn() const { return piecesDrawn_; }

 private:
  bool OnScreen(const SDL_FRect& dst, SDL_FPoint center, float angle) const;
  // The target rect of `rect` placed at `at`, its edges snapped to whole pixels, and the pivot in
  // it; false when it is empty.
  bool Snap(const LocalRect& rect, const Placement& at, SDL_FRect& dst, SDL_FPoint& center) const;
  // A span pairing as a piece: its texels and its rect, mirrored with the placement.
  static void Pair(const TextureSpan& x, const TextureSpan& y, int texelHeight, const Placement& at,
                   SDL_Rect& src, LocalRect& rect);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextCache& texts_;
  const Camera& camera_;
  int width_, height_;
  Vec2 eye_;
  float ppu_;
  PiecePictures* pictures_;
  int piecesDrawn_ = 0;
};

/// Sets the colour and alpha a texture is multiplied by (0..1 channels). An opaque texture drawn
/// with a tint of full alpha is copied without blending, which the software renderer does several
/// times faster (full-screen backgrounds).
void SetTint(SDL_Texture* texture, Color color, bool opaqueTexture = false);

}  // namespace engine
