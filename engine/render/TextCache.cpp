#include "engine/render/TextCache.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Cameras that zoom produce a new size every frame; past this many open fonts start afresh.
constexpr size_t kMaxFonts = 24;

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
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixelSize);
  if (!font) {
    if (!fontMissingLogged_) Log::Error(std::string("cannot open a font: ") + TTF_GetError());
    fontMissingLogged_ = true;
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : 0;
}

const TextTexture* TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                  TextAlignment alignment, SDL_Color colour) {
  text = DrawnPart(text);
  if (text.empty()) return nullptr;
  const uint32_t packed = uint32_t(colour.r) << 24 | uint32_t(colour.g) << 16 |
                          uint32_t(colour.b) << 8 | uint32_t(colour.a);
  Key key{std::string(text), std::clamp(pixelSize, 1, kMaxPixelSize), bold, alignment, packed};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.text.texture ? &it->second.text : nullptr;
  }
  TTF_Font* font = Font(std::get<1>(key), bold);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, WrapAlign(alignment));
  // A wrap length of 0 breaks lines only at "\n".
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, std::get<0>(key).c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}, 0);
  if (!surface) return nullptr;
  if (colour.a < 255) ScaleAlpha(*surface, colour.a);
  if (surface->w > kMaxPictureSide || surface->h > kMaxPictureSide) {
    // Kept as an entry without a picture, so that the text is neither laid out again nor
    // warned about again on every frame it stays on screen.
    Log::Warning("a text of " + std::to_string(text.size()) + " bytes at " +
                 std::to_string(std::get<1>(key)) + " pixels makes a picture of " +
                 std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                 " pixels, too large to draw; it is not shown");
    SDL_FreeSurface(surface);
    entries_.emplace(std::move(key), Entry{TextTexture{}, frame_});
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

void TextCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](auto& item) {
    if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
    if (item.second.text.texture) SDL_DestroyTexture(item.second.text.texture);
    return true;
  });
}

}  // namespace engine
