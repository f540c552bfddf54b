/*
 * Remembers, for each owner, the pieces it last asked for, and swaps them for one composed texture
 * when the same request comes again. Draw compares the request with the owner's entry and either
 * copies the pieces or draws the picture, which Compose builds as a render target. The pixel count
 * shared by all entries rises in Compose and falls in Forget, and this holds the budget. EndFrame
 * is the clock for ageing, so it belongs once after a frame's draws. The pictures belong to the
 * SDL renderer, so this object must be destroyed before it.
 */
#include "engine/render/PiecePictures.h"

#include <algorithm>

namespace engine {
namespace {

void CopyPiece(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, SDL_Rect dst,
               SDL_RendererFlip flip) {
  // Whole-pixel rects in floats, as the pieces of a sprite have always been drawn.
  SDL_FRect at{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer, texture, &src, &at);
  else
    SDL_RenderCopyExF(renderer, texture, &src, &at, 0, nullptr, flip);
}

}  // namespace

PiecePictures::~PiecePictures() {
  for (auto& [owner, entry] : entries_) Forget(entry);
}

size_t PiecePictures::size() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(),
                              [](const auto& item) { return item.second.picture != nullptr; }));
}

// The pixels given back are worked out from the entry's bounds, so this has to run before Draw
// stores new bounds, or the count would drift. Clearing the refusal gives a changed request a
// fresh try at composing.
void PiecePictures::Forget(Entry& entry) {
  if (entry.picture) {
    SDL_DestroyTexture(entry.picture);
    pixels_ -= int64_t(entry.bounds.w) * entry.bounds.h;
  }
  entry.picture = nullptr;
  entry.refused = false;
}

int PiecePictures::Draw(const void* owner, const void* image, SDL_Texture* texture,
                        SDL_RendererFlip flip, const std::vector<DrawnPiece>& pieces, int width,
                        int height) {
  if (!texture || pieces.empty()) return 0;
  const SDL_Rect screen{0, 0, width, height};
  SDL_Rect bounds{0, 0, 0, 0};
  for (const DrawnPiece& p : pieces) {
    SDL_Rect seen;
    if (!SDL_IntersectRect(&p.dst, &screen, &seen)) continue;
    // A width of 0 means no piece has been on screen yet; SDL_IntersectRect only reports true for
    // a non-empty overlap, so a seen rect is at least 1 wide.
    if (bounds.w == 0)
      bounds = seen;
    else
      SDL_UnionRect(&bounds, &seen, &bounds);
  }
  // A new owner gets an empty entry here. Its null texture cannot equal the one passed in, so a
  // first request is never taken for a repeat.
  Entry& entry = entries_[owner];
  entry.lastUsed = frame_;
  const bool same = entry.texture == texture && entry.image == image && entry.flip == flip &&
                    SDL_RectEquals(&entry.bounds, &bounds) && entry.pieces == pieces;
  if (!same) {
    // Moved, turned over or given another picture: this frame draws its pieces, and the next
    // one composes them if they stay.
    Forget(entry);
    entry.image = image;
    entry.texture = texture;
    entry.flip = flip;
    entry.bounds = bounds;
    entry.pieces = pieces;
  } else if (!entry.picture && !entry.refused) {
    // Reached when a request repeats without a picture. A refusal stands until the request
    // changes, so a failed attempt is not repeated every frame.
    entry.refused = !Compose(entry, int64_t(kBudgetScreens) * width * height);
  }
  if (!entry.picture) {
    for (const DrawnPiece& p : pieces) CopyPiece(renderer_, texture, p.src, p.dst, flip);
    return int(pieces.size());
  }
  // The picture is drawn as each piece would have been: the texture's blend, tint and alpha.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  // Read at each draw and left out of the comparison above, so a fading or recoloured sprite keeps
  // its picture.
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(entry.picture, blend);
  SDL_SetTextureColorMod(entry.picture, r, g, b);
  SDL_SetTextureAlphaMod(entry.picture, a);
  SDL_RenderCopy(renderer_, entry.picture, nullptr, &entry.bounds);
  return 1;
}

bool PiecePictures::Compose(Entry& entry, int64_t budget) {
  const SDL_Rect& at = entry.bounds;
  // On a 1280 x 720 target the budget is 2 * 1280 * 720 = 1843200 pixels. With 1700000 held, a 640
  // x 360 picture would add 230400 and make 1930400, so it is refused. Empty bounds, when every
  // piece is off screen, are refused too.
  if (at.w <= 0 || at.h <= 0 || pixels_ + int64_t(at.w) * at.h > budget) return false;
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  SDL_Texture* picture =
      SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
  if (!picture) return false;
  // Composing happens in the middle of a frame, with a texture other sprites may share, so the
  // target, the draw state and the texture's state are saved here and put back below.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND, drawBlend = SDL_BLENDMODE_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255, dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetTextureBlendMode(entry.texture, &blend);
  SDL_GetTextureColorMod(entry.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(entry.texture, &a);
  SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
  SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
  bool ok = SDL_SetRenderTarget(renderer_, picture) == 0;
  if (ok) {
    // The pieces go in as they are: no blending, no tint. Drawing the picture applies those.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // The picture starts fully transparent, so under alpha blending the gaps between pieces let
    // the background through.
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    for (const DrawnPiece& p : entry.pieces) {
      // From target to picture coordinates: with bounds at (100, 40), a piece at (132, 40) goes to
      // (32, 0). A piece hanging off the screen also hangs off the picture and is cut at the same
      // pixel.
      SDL_Rect dst{p.dst.x - at.x, p.dst.y - at.y, p.dst.w, p.dst.h};
      CopyPiece(renderer_, entry.texture, p.src, dst, entry.flip);
    }
    SDL_SetTextureBlendMode(entry.texture, blend);
    SDL_SetTextureColorMod(entry.texture, r, g, b);
    SDL_SetTextureAlphaMod(entry.texture, a);
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
  SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
  if (!ok) {
    SDL_DestroyTexture(picture);
    return false;
  }
  entry.picture = picture;
  pixels_ += int64_t(at.w) * at.h;
  return true;
}

// An entry last used in frame 10 is kept while the counter is at most 190 and goes when it reaches
// 191, after 180 unused frames. The whole entry is erased, not just its picture, so owners that no
// longer draw do not pile up.
void PiecePictures::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    Forget(it->second);
    it = entries_.erase(it);
  }
}

}  // namespace engine
