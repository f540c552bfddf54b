#pragma once
// The open fonts of one user (the text cache, the UI's measuring), by pixel size and weight.
// Text that scales in and out (a page popping up, a pulsing button) asks for a new size every
// frame, and each open font holds its face and glyph caches: a few are kept, the least recently
// used closed first. Fonts are opened over the font files' bytes, mapped once for the process,
// so that a new size in the middle of play reads no file.
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontTable {
 public:
  static constexpr size_t kKept = 4;

  FontTable();
  ~FontTable();
  FontTable(const FontTable&) = delete;
  FontTable& operator=(const FontTable&) = delete;

  /// The font at that size (clamped by the caller) and weight; nullptr when the font files
  /// could not be read or opened (the error says why).
  TTF_Font* Get(int pixelSize, bool bold, std::string& error);
  size_t open() const { return fonts_.size(); }

 private:
  struct Open {
    int pixelSize = 0;
    bool bold = false;
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  std::vector<Open> fonts_;
  uint64_t uses_ = 0;
};

}  // namespace engine
