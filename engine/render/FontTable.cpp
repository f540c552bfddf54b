#include "engine/render/FontTable.h"

#include <fstream>
#include <iterator>

#include "engine/render/TextCache.h"

namespace engine {
namespace {

std::vector<unsigned char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Read once for the process: every table opens its fonts over the same bytes.
const std::vector<unsigned char>& FontBytes(bool bold) {
  static const std::vector<unsigned char> regular = ReadAll(TextCache::kRegularFont);
  static const std::vector<unsigned char> boldBytes = ReadAll(TextCache::kBoldFont);
  return bold ? boldBytes : regular;
}

}  // namespace

FontTable::FontTable() = default;

FontTable::~FontTable() {
  for (Open& o : fonts_) TTF_CloseFont(o.font);
}

TTF_Font* FontTable::Get(int pixelSize, bool bold, std::string& error) {
  ++uses_;
  for (Open& o : fonts_)
    if (o.pixelSize == pixelSize && o.bold == bold) {
      o.lastUse = uses_;
      return o.font;
    }
  const std::vector<unsigned char>& bytes = FontBytes(bold);
  if (bytes.empty()) {
    error = std::string("cannot read the font ") + (bold ? TextCache::kBoldFont : TextCache::kRegularFont);
    return nullptr;
  }
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* font = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
  if (!font) {
    error = std::string("cannot open a font: ") + TTF_GetError();
    return nullptr;
  }
  if (fonts_.size() >= kKept) {
    auto oldest = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->lastUse < oldest->lastUse) oldest = it;
    TTF_CloseFont(oldest->font);
    fonts_.erase(oldest);
  }
  fonts_.push_back({pixelSize, bold, font, uses_});
  return font;
}

}  // namespace engine
