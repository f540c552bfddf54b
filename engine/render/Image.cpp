#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const Image>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Image>> cache;
  return cache;
}

std::atomic<bool> decodeOnLoad{false};
std::atomic<int> decodeCount{0};

// Every picture is kept in one pixel format so that tints, screenshots and tests agree on what a
// pixel holds whatever the file stored (palette, grey, RGB without alpha).
SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

bool AllOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] != 255) return false;  // RGBA32 keeps alpha in the fourth byte
  }
  return true;
}

// --- a PNG read far enough to know its size and that it is whole ------------------------------

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The PNG chunk checksum (CRC-32, polynomial 0xEDB88320), eight bytes a step: the whole file of
// every picture a scene names is checked at load, so this is on the start-up path.
class Crc32 {
 public:
  Crc32() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table_[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
      for (int t = 1; t < 8; ++t)
        table_[t][n] = (table_[t - 1][n] >> 8) ^ table_[0][table_[t - 1][n] & 0xff];
  }
  uint32_t operator()(const unsigned char* p, size_t size) const {
    uint32_t c = 0xFFFFFFFFu;
    for (; size >= 8; p += 8, size -= 8) {
      uint32_t lo, hi;
      std::memcpy(&lo, p, 4);  // the machines we build for are little-endian
      std::memcpy(&hi, p + 4, 4);
      lo ^= c;
      c = table_[7][lo & 0xff] ^ table_[6][(lo >> 8) & 0xff] ^ table_[5][(lo >> 16) & 0xff] ^
          table_[4][lo >> 24] ^ table_[3][hi & 0xff] ^ table_[2][(hi >> 8) & 0xff] ^
          table_[1][(hi >> 16) & 0xff] ^ table_[0][hi >> 24];
    }
    for (; size > 0; ++p, --size) c = table_[0][(c ^ *p) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
  }

 private:
  std::array<std::array<uint32_t, 256>, 8> table_{};
};

uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct PngFacts {
  int width = 0, height = 0;
  int opaque = -1;  // known only for formats without alpha
};

// Walks the chunks of a PNG: the header first, image data, the end chunk last and nothing cut
// short; the checksum of every critical chunk must hold (the decoder refuses those, and skips
// damaged optional ones, so those are not checked here either). Returns what is wrong, or "".
std::string ReadPng(const std::vector<unsigned char>& bytes, PngFacts& facts) {
  static const Crc32 crc;
  size_t at = sizeof kPngSignature;
  bool header = false, data = false, transparency = false;
  int colourType = -1;
  while (true) {
    if (bytes.size() - at < 12) return "the file is cut short";
    const uint32_t length = BigEndian(&bytes[at]);
    const unsigned char* type = &bytes[at + 4];
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) return "the file is cut short";
    const bool critical = (type[0] & 0x20) == 0;
    if (critical && crc(type, length + 4) != BigEndian(type + 4 + length))
      return "a damaged chunk (" + std::string(reinterpret_cast<const char*>(type), 4) + ")";
    const unsigned char* body = type + 4;
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "no header chunk first";
      facts.width = static_cast<int>(BigEndian(body));
      facts.height = static_cast<int>(BigEndian(body + 4));
      colourType = body[9];
      if (facts.width <= 0 || facts.height <= 0) return "a picture of no pixels";
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      data = true;
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      transparency = true;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      if (!data) return "no image data";
      break;
    }
    at += 12 + length;
  }
  // Grey, colour and palette pictures without a transparency chunk have no alpha to look at.
  if (!transparency && (colourType == 0 || colourType == 2 || colourType == 3)) facts.opaque = 1;
  return {};
}

bool ReadWholeFile(const std::string& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace

Image::Image(std::string key, std::string file, int width, int height, int opaque)
    : key_(std::move(key)),
      file_(std::move(file)),
      width_(width),
      height_(height),
      opaque_(opaque) {}

Image::~Image() { SDL_FreeSurface(surface_); }

SDL_Surface* Image::DecodeLocked() const {
  if (surface_ || broken_ || file_.empty()) return surface_;
  ++decodeCount;
  SDL_Surface* decoded = ToRgba(IMG_Load(file_.c_str()));
  if (decoded && (decoded->w != width_ || decoded->h != height_)) {
    SDL_FreeSurface(decoded);
    decoded = nullptr;
    SDL_SetError("its pixels do not have the size its header gives");
  }
  if (!decoded) {
    // Said once: a picture that cannot be decoded is left undrawn, not retried every frame.
    broken_ = true;
    Log::Error("cannot read picture " + key_ + ": " + IMG_GetError());
    return nullptr;
  }
  surface_ = decoded;
  Log::Debug("decoded picture " + key_ + " (" + std::to_string(width_) + " x " +
             std::to_string(height_) + ")");
  if (opaque_ < 0) opaque_ = AllOpaque(surface_) ? 1 : 0;
  return surface_;
}

SDL_Surface* Image::surface() const {
  std::lock_guard lock(mutex_);
  return DecodeLocked();
}

SDL_Surface* Image::decodedSurface() const {
  std::lock_guard lock(mutex_);
  return surface_;
}

bool Image::opaque() const {
  std::lock_guard lock(mutex_);
  if (opaque_ < 0) DecodeLocked();
  return opaque_ == 1;
}

void Image::ReleasePixels() const {
  std::lock_guard lock(mutex_);
  if (file_.empty() || !surface_) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

std::shared_ptr<const Image> Image::Load(const std::filesystem::path& file) {
  std::string key = file.lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto fail = [&key](const std::string& why) -> std::shared_ptr<const Image> {
    Log::Error("cannot read picture " + key + ": " + why);
    return nullptr;
  };

  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(key, bytes)) return fail("cannot open the file");
  std::shared_ptr<const Image> image;
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
    PngFacts facts;
    if (std::string problem = ReadPng(bytes, facts); !problem.empty()) return fail(problem);
    image.reset(new Image(key, key, facts.width, facts.height, facts.opaque));
    if (decodeOnLoad && !image->surface()) return nullptr;
  } else {
    // Not a PNG: there is no cheap way to its size, so it is decoded now, as it always was.
    SDL_Surface* surface = ToRgba(IMG_Load(key.c_str()));
    if (!surface) return fail(IMG_GetError());
    ++decodeCount;
    image.reset(new Image(key, key, surface->w, surface->h, AllOpaque(surface) ? 1 : 0));
    image->surface_ = surface;
  }
  cache.emplace(key, image);
  return image;
}

std::shared_ptr<const Image> Image::FromSurface(std::string key, SDL_Surface* surface) {
  surface = ToRgba(surface);
  if (!surface) return nullptr;
  std::shared_ptr<const Image> image(
      new Image(std::move(key), "", surface->w, surface->h, AllOpaque(surface) ? 1 : 0));
  image->surface_ = surface;
  return image;
}

void Image::ClearCache() { Cache().clear(); }

void Image::SetDecodeOnLoad(bool on) { decodeOnLoad = on; }

int Image::DecodeCount() { return decodeCount; }

}  // namespace engine
