#pragma once
// Pictures of many pieces of one texture, composed once per renderer. A tiled wall or ground is
// tens of copies of one small picture; drawn piece by piece they were a quarter of a level
// frame. One that draws the very same pieces two frames running (it stands still, and so does
// the camera) is drawn from one picture of all its pieces instead: one copy a frame. A sprite
// drawn larger or smaller than its picture is one piece, resampled on every copy; standing still,
// it too is drawn from a picture at its size on screen, an unscaled copy. Anything that moves on
// screen or changes its picture keeps drawing its pieces, which costs what it always did.
//
// The pieces are copied into the picture unblended and untinted, and the picture is drawn with
// the texture's own blend, tint and alpha, so it shows the same pixels as the pieces drawn one by
// one: tiles never overlap, and each is scaled exactly as it was on screen. The pictures are
// clipped to the screen and live within a budget of a few screens of pixels; a sprite past it
// draws its pieces. A picture unused for a few seconds of frames is dropped.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

/// One piece: `src` texels of the texture drawn over `dst` (whole target pixels).
struct DrawnPiece {
  SDL_Rect src, dst;
  bool operator==(const DrawnPiece& o) const {
    return SDL_RectEquals(&src, &o.src) && SDL_RectEquals(&dst, &o.dst);
  }
};

class PiecePictures {
 public:
  /// Frames a picture may go unused before it is dropped.
  static constexpr uint64_t kKeepFrames = 180;
  /// The pictures' pixel format: the frame's own (RenderSystem draws into RGBA32), so that
  /// drawing one is a straight copy, not a conversion of every pixel.
  static constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGBA32;
  /// All pictures together hold at most this many screens of pixels.
  static constexpr int kBudgetScreens = 2;

  explicit PiecePictures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PiecePictures();
  PiecePictures(const PiecePictures&) = delete;
  PiecePictures& operator=(const PiecePictures&) = delete;

  /// Draws `pieces` of `texture` (whose picture is `image`, which tells a reloaded picture from
  /// the old one at the same texture address) flipped as asked, for `owner`, on a target
  /// `width` x `height` pixels: from the owner's picture when it asked for the same pieces the
  /// frame before, else piece by piece. The texture's blend mode and tint are used as they are.
  /// Returns the copies it made.
  int Draw(const void* owner, const void* image, SDL_Texture* texture, SDL_RendererFlip flip,
           const std::vector<DrawnPiece>& pieces, int width, int height);
  /// Ends a frame: drops pictures unused for kKeepFrames frames.
  void EndFrame();
  /// Pictures held, and their pixels.
  size_t size() const;
  int64_t pixels() const { return pixels_; }

 private:
  struct Entry {
    const void* image = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Rect bounds{};               // on the target, clipped to it
    std::vector<DrawnPiece> pieces;  // as asked, in target pixels
    SDL_Texture* picture = nullptr;
    bool refused = false;  // past the budget, or SDL could not make it: not asked again
    uint64_t lastUsed = 0;
  };
  bool Compose(Entry& entry, int64_t budget);
  void Forget(Entry& entry);

  SDL_Renderer* renderer_;
  uint64_t frame_ = 0;
  int64_t pixels_ = 0;
  std::unordered_map<const void*, Entry> entries_;
};

}  // namespace engine
