#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Cameras that zoom produce a new size every frame; past this many open fonts start afresh.

int WrapAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_LEFT;
  }
}

// Multiplies every pixel's alpha by a / 255, cut down as the renderer's alpha modulation cuts.
void ScaleAlpha(SDL_Surface& surface, Uint8 a) {
  if (SDL_LockSurface(&surface) != 0) return;
  const SDL_PixelFormat& f = *surface.format;
  if (f.BytesPerPixel == 4 && f.Amask != 0) {
    for (int y = 0; y < surface.h; ++y) {
      auto* row =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
      for (int x = 0; x < surface.w; ++x) {
        const Uint32 alpha = (row[x] & f.Amask) >> f.Ashift;
        const Uint32 scaled = (alpha * a) / 255;
        row[x] = (row[x] & ~f.Amask) | (scaled << f.Ashift);
      }
    }
  }
  SDL_UnlockSurface(&surface);
}

// One pixel of the outlined picture while it is being composed.
struct Texel {
  float r = 0, g = 0, b = 0, a = 0;  // 0..1, colour premultiplied by alpha
};

// The rim eight times around `reach` pixels away, then the face, each laid over what is under it
// ("over", as the renderer blends), into a new picture `reach` pixels larger on every side. The
// sum is kept premultiplied and turned back into straight alpha once at the end, so that the
// picture blended over any background gives what the nine layers blended over it in turn give.
SDL_Surface* ComposeOutline(SDL_Surface& face, SDL_Surface& rim, int reach) {
  if (face.w != rim.w || face.h != rim.h) return nullptr;
  const int w = face.w + 2 * reach, h = face.h + 2 * reach;
  // In the frame's own layout (RenderSystem draws into RGBA32), which the renderer blends on its
  // fast path. The font's own pictures stay in theirs: blended nine times over, that path's
  // rounding would add up to a visible shade.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  std::vector<Texel> sum(size_t(w) * size_t(h));
  auto layer = [&](SDL_Surface& from, int ox, int oy) {
    if (SDL_LockSurface(&from) != 0) return;
    const SDL_PixelFormat* f = from.format;
    for (int y = 0; y < from.h; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) + y * from.pitch);
      Texel* to = &sum[size_t(y + oy) * size_t(w) + size_t(ox)];
      for (int x = 0; x < from.w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
        if (a == 0) continue;
        const float alpha = a / 255.0f, keep = 1 - alpha;
        Texel& t = to[x];
        t.r = r / 255.0f * alpha + t.r * keep;
        t.g = g / 255.0f * alpha + t.g * keep;
        t.b = b / 255.0f * alpha + t.b * keep;
        t.a = alpha + t.a * keep;
      }
    }
    SDL_UnlockSurface(&from);
  };
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) layer(rim, reach + dx * reach, reach + dy * reach);
  layer(face, reach, reach);

  auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      const Texel& t = sum[size_t(y) * size_t(w) + size_t(x)];
      if (t.a <= 0) {
        row[x] = 0;
        continue;
      }
      row[x] =
          SDL_MapRGBA(out->format, byte(t.r / t.a), byte(t.g / t.a), byte(t.b / t.a), byte(t.a));
    }
  }
  return out;
}

uint32_t Packed(SDL_Color c) {
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | uint32_t(c.a);
}

}  // namespace

std::string_view DrawnPart(std::string_view text) {
  if (text.size() <= TextCache::kMaxDrawnBytes) return text;
  size_t cut = TextCache::kMaxDrawnBytes;
  // Never through a character: back up over the continuation bytes (10xxxxxx) of the last one.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string_view DrawnText(std::string_view text, std::string_view owner, size_t& warned) {
  std::string_view drawn = DrawnPart(text);
  if (drawn.size() == text.size()) return drawn;
  // Hashing the whole text costs a little, but only texts far too long to draw pay it, and a
  // text shown every frame warns once, not sixty times a second.
  const size_t id = std::hash<std::string_view>{}(text) | 1;
  if (id != warned) {
    warned = id;
    Log::Warning(std::string(owner) + ": a text of " + std::to_string(text.size()) +
                 " bytes is too long to draw; only its first " + std::to_string(drawn.size()) +
                 " bytes are shown");
  }
  return drawn;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_)
    if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
  fonts_.reset();
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (!fonts_) fonts_ = std::make_unique<FontTable>();
  std::string error;
  TTF_Font* font = fonts_->Get(pixelSize, bold, error);
  if (!font) {
    if (!fontMissingLogged_) Log::Error(error);
    fontMissingLogged_ = true;
  }
  return font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : 0;
}

SDL_Surface* TextCache::Render(const std::string& text, int pixelSize, bool bold,
                               TextAlignment alignment, SDL_Color colour) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, WrapAlign(alignment));
  // A wrap length of 0 breaks lines only at "\n".
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}, 0);
  if (surface && colour.a < 255) ScaleAlpha(*surface, colour.a);
  return surface;
}

bool TextCache::RefuseTooLarge(Key& key, int width, int height) {
  if (width <= kMaxPictureSide && height <= kMaxPictureSide) return false;
  // Kept as an entry without a picture, so that the text is neither laid out again nor warned
  // about again on every frame it stays on screen.
  Log::Warning("a text of " + std::to_string(std::get<0>(key).size()) + " bytes at " +
               std::to_string(std::get<1>(key)) + " pixels makes a picture of " +
               std::to_string(width) + " x " + std::to_string(height) +
               " pixels, too large to draw; it is not shown");
  entries_.emplace(std::move(key), Entry{TextTexture{}, frame_});
  return true;
}

const TextTexture* TextCache::Store(Key key, SDL_Surface* surface) {
  if (RefuseTooLarge(key, surface->w, surface->h)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  TextTexture made{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!made.texture) return nullptr;
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
  auto [it, inserted] = entries_.emplace(std::move(key), Entry{made, frame_});
  return &it->second.text;
}

const TextTexture* TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                  TextAlignment alignment, SDL_Color colour) {
  text = DrawnPart(text);
  if (text.empty()) return nullptr;
  Key key{std::string(text),
          std::clamp(pixelSize, 1, kMaxPixelSize),
          bold,
          alignment,
          Packed(colour),
          0,
          0};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.text.texture ? &it->second.text : nullptr;
  }
  SDL_Surface* surface = Render(std::get<0>(key), std::get<1>(key), bold, alignment, colour);
  if (!surface) return nullptr;
  return Store(std::move(key), surface);
}

const TextTexture* TextCache::GetOutlined(std::string_view text, int pixelSize, bool bold,
                                          TextAlignment alignment, SDL_Color colour, SDL_Color ring,
                                          int reach) {
  text = DrawnPart(text);
  if (text.empty() || reach < 1) return nullptr;
  Key key{std::string(text),
          std::clamp(pixelSize, 1, kMaxPixelSize),
          bold,
          alignment,
          Packed(colour),
          Packed(ring),
          reach};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.text.texture ? &it->second.text : nullptr;
  }
  SDL_Surface* face = Render(std::get<0>(key), std::get<1>(key), bold, alignment, colour);
  if (!face) return nullptr;
  if (RefuseTooLarge(key, face->w + 2 * reach, face->h + 2 * reach)) {
    SDL_FreeSurface(face);
    return nullptr;
  }
  SDL_Surface* rim = Render(std::get<0>(key), std::get<1>(key), bold, alignment, ring);
  SDL_Surface* whole = rim ? ComposeOutline(*face, *rim, reach) : nullptr;
  SDL_FreeSurface(face);
  if (rim) SDL_FreeSurface(rim);
  if (!whole) return nullptr;
  return Store(std::move(key), whole);
}

void TextCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](auto& item) {
    if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
    if (item.second.text.texture) SDL_DestroyTexture(item.second.text.texture);
    return true;
  });
}

}  // namespace engine
