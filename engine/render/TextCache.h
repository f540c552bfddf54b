#pragma once
// Rendered text of one SDL renderer, once per (text, pixel size, weight, alignment, colour).
// White pictures can be tinted at draw time, which suits text whose colour changes; text that
// keeps its colour asks for a picture in that colour, because a tinted copy sends the software
// renderer down its slow blitter and an untinted one takes the fast path. Changing text (a score)
// would grow the cache for ever, so entries unused for a few seconds of frames are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/FontTable.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
};

class TextCache {
 public:
  /// DejaVu Sans and DejaVu Sans Bold from the system's fonts.
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Text is never rasterised larger than this many pixels per em (it is scaled up instead).
  static constexpr int kMaxPixelSize = 512;
  /// Frames an entry may go unused before it is dropped.
  static constexpr uint64_t kKeepFrames = 180;
  /// The longest text drawn, in bytes: many times the game's longest page, and far inside what
  /// the font library can lay out (it copies a whole text onto the stack, so a text of some
  /// megabytes brought the game down).
  static constexpr size_t kMaxDrawnBytes = 4096;
  /// The widest or tallest picture of a text, in pixels: several screens. A longer line would
  /// be blitted whole on every frame it shows, which stalls the frame; such text is not drawn.
  static constexpr int kMaxPictureSide = 8192;

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Text in `colour` (white by default; its alpha scales the glyphs' coverage) at `pixelSize`
  /// pixels per em ("\n" breaks lines); nullptr for empty text or when the font cannot be read
  /// or its picture would be larger than kMaxPictureSide (which is logged). Only DrawnPart(text)
  /// is drawn. Valid until the next EndFrame.
  const TextTexture* Get(std::string_view text, int pixelSize, bool bold,
                         TextAlignment alignment = TextAlignment::Left,
                         SDL_Color colour = SDL_Color{255, 255, 255, 255});
  /// The same text in `colour` ringed by an outline in `ring`: eight copies of the text in the
  /// ring's colour, `reach` pixels away around it (sideways, up, down and on the diagonals), and
  /// the text over them, composed once into one picture `reach` pixels larger on every side.
  /// Drawing it is one untinted copy where the copies one by one were nine; it looks the same as
  /// those nine blended in turn. nullptr as Get says, or when `reach` is below 1.
  const TextTexture* GetOutlined(std::string_view text, int pixelSize, bool bold,
                                 TextAlignment alignment, SDL_Color colour, SDL_Color ring,
                                 int reach);
  /// Height of one line in pixels at that size.
  int LineHeight(int pixelSize, bool bold);
  /// Ends a frame: drops entries unused for kKeepFrames frames.
  void EndFrame();
  size_t size() const { return entries_.size(); }

 private:
  // Text, pixel size, bold, alignment, colour, then the outline's colour and reach (0 for none).
  using Key = std::tuple<std::string, int, bool, TextAlignment, uint32_t, uint32_t, int>;
  struct Entry {
    TextTexture text;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  // The text's picture in `colour` (its alpha scaled in); nullptr when it cannot be laid out.
  SDL_Surface* Render(const std::string& text, int pixelSize, bool bold, TextAlignment alignment,
                      SDL_Color colour);
  // True (with a warning, and an entry without a picture) when a picture of that size is too
  // large to draw.
  bool RefuseTooLarge(Key& key, int width, int height);
  // Makes the entry of `key` from `surface` (which it frees), or a pictureless one when the
  // surface is too large to draw.
  const TextTexture* Store(Key key, SDL_Surface* surface);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  bool fontMissingLogged_ = false;
  uint64_t frame_ = 0;
  std::unique_ptr<FontTable> fonts_;  // made at the first text, once the font library is up
  std::map<Key, Entry> entries_;
};

/// The part of a text that is drawn: all of it when it is at most TextCache::kMaxDrawnBytes
/// long, else that many bytes cut back to the end of a whole UTF-8 character.
std::string_view DrawnPart(std::string_view text);

/// DrawnPart, for a text component: a cut is logged as a warning naming `owner`, once per text.
/// `warned` belongs to the component and remembers the last text it warned about.
std::string_view DrawnText(std::string_view text, std::string_view owner, size_t& warned);

}  // namespace engine
