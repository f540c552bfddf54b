#include "engine/render/FontTable.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/render/TextCache.h"

namespace engine {
namespace {

// The bytes of a font file, mapped rather than read: a face touches only the tables and glyphs
// it uses, so a mapped file costs those pages (shared with every other process using the font)
// where a copy cost the whole file and more. Read into memory when it cannot be mapped.
class FontFile {
 public:
  explicit FontFile(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
      void* at = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(at);
        size_ = size_t(st.st_size);
      }
    }
    if (fd >= 0) ::close(fd);
    if (data_) return;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size <= 0) return;
    copy_.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(copy_.data()), size)) {
      copy_.clear();
      return;
    }
    data_ = copy_.data();
    size_ = copy_.size();
  }
  // Kept for the process: fonts opened over the bytes may outlive any one table.
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  std::vector<unsigned char> copy_;
};

// Mapped once for the process: every table opens its fonts over the same bytes.
const FontFile& FontBytes(bool bold) {
  static const FontFile regular(TextCache::kRegularFont);
  static const FontFile boldBytes(TextCache::kBoldFont);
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
  const FontFile& bytes = FontBytes(bold);
  if (bytes.size() == 0) {
    error = std::string("cannot read the font ") +
            (bold ? TextCache::kBoldFont : TextCache::kRegularFont);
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
