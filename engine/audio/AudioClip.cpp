/*
 * Finds an audio clip by name and works out how long it plays from the file's headers, without
 * decoding any sound. Load resolves the name through the content and hands the path to FromFile,
 * which picks a parser by the first four bytes rather than by the extension. Each parser returns a
 * length in seconds, or nothing with the reason in `why`, which FromFile wraps into the caller's
 * `error`. The field traits at the end save a clip as its name alone and load it again from that.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Content.h"

namespace engine {
namespace {

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before its shift: a byte promotes to int, and one of 128 or more shifted by
// 24 would not fit a signed int.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t U64(const unsigned char* p) {
  return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

// True only when all `size` bytes were read; a short read counts as a failure.
bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t size) {
  // An earlier read past the end leaves the stream failed, and seekg would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(
      in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)));
}

// Walks the RIFF chunks for the byte rate (fmt) and the size of the samples (data). Writers that
// stream leave the data size unset or too large, so it is capped at what the file holds.
std::optional<double> WavLength(std::ifstream& in, uint64_t fileSize, std::string& why) {
  unsigned char riff[12];
  if (!ReadAt(in, 0, riff, sizeof riff) || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    why = "not a WAV file";
    return {};
  }
  uint32_t byteRate = 0;
  std::optional<uint64_t> dataBytes;
  // Stops as soon as both chunks are known. The bound keeps `body` within the file, so the
  // subtraction that caps the data size cannot wrap below zero.
  for (uint64_t pos = 12; pos + 8 <= fileSize && !(byteRate && dataBytes);) {
    unsigned char head[8];
    if (!ReadAt(in, pos, head, sizeof head)) break;
    uint32_t size = U32(head + 4);
    uint64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !ReadAt(in, body, fmt, sizeof fmt)) {
        why = "its format chunk is cut short";
        return {};
      }
      byteRate = U32(fmt + 8);
      // Zero also stands for "no format chunk yet" and is the divisor below, so it must not get
      // through.
      if (U16(fmt + 2) == 0 || byteRate == 0) {
        why = "its format chunk gives no channels or no byte rate";
        return {};
      }
    } else if (std::memcmp(head, "data", 4) == 0) {
      dataBytes = std::min<uint64_t>(size, fileSize - body);
    }
    // A chunk of 5 bytes at 12 has its body at 20 and the next header at 26, not 25.
    pos = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!byteRate)
    why = "it has no format chunk";
  else if (!dataBytes)
    why = "it has no sound data";
  if (!byteRate || !dataBytes) return {};
  // At 176400 bytes a second, 352800 bytes of data last 2 seconds.
  return static_cast<double>(*dataBytes) / byteRate;
}

// The sample rate comes from the Vorbis identification header in the first page; the length in
// samples is the granule position of the last page that ends a packet.
std::optional<double> OggVorbisLength(std::ifstream& in, uint64_t fileSize, std::string& why) {
  unsigned char page[27];
  if (!ReadAt(in, 0, page, sizeof page)) {
    why = "its first page is cut short";
    return {};
  }
  uint8_t segments = page[26];
  unsigned char id[16];
  // The page header ends with a table of `segments` bytes, and the first packet follows it: with
  // one segment it starts at byte 28.
  if (!ReadAt(in, sizeof page + segments, id, sizeof id) || id[0] != 1 ||
      std::memcmp(id + 1, "vorbis", 6) != 0) {
    why = "not an Ogg Vorbis stream";
    return {};
  }
  uint32_t rate = U32(id + 12);
  if (rate == 0) {
    why = "its stream has no sample rate";
    return {};
  }
  // An Ogg page is at most 65307 bytes, so the last one starts within this tail.
  uint64_t tailSize = std::min<uint64_t>(fileSize, 65536 + sizeof page);
  std::vector<unsigned char> tail(tailSize);
  if (!ReadAt(in, fileSize - tailSize, tail.data(), tail.size())) {
    why = "its last page cannot be read";
    return {};
  }
  // Backwards from the last offset where a whole page header still fits, so the indexing below
  // stays inside the tail and the latest page wins.
  for (size_t i = tail.size() >= sizeof page ? tail.size() - sizeof page + 1 : 0; i-- > 0;) {
    if (std::memcmp(&tail[i], "OggS", 4) != 0 || tail[i + 4] != 0) continue;
    uint64_t granule = U64(&tail[i + 6]);
    // All ones marks a page on which no packet ends, so the search goes on to an earlier one. A
    // granule of 96000 at 48000 Hz gives 2 seconds.
    if (granule != UINT64_MAX) return static_cast<double>(granule) / rate;
  }
  why = "no page gives its length";
  return {};
}

}  // namespace

std::string AudioClip::MissingProblem(std::string_view name) {
  return "no audio clip named '" + std::string(name) + "'";
}

std::optional<AudioClip> AudioClip::Load(const Content& content, std::string_view name,
                                         std::string& error) {
  auto file = content.Find("audio", name, {".wav", ".ogg"});
  if (!file) {
    error = MissingProblem(name);
    return {};
  }
  return FromFile(std::string(name), *file, error);
}

std::optional<AudioClip> AudioClip::FromFile(std::string name, const std::filesystem::path& file,
                                             std::string& error) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 4> magic{};
  std::string why;
  std::optional<double> length;
  // `ec` is tested first because `size` means nothing when file_size failed; past this point the
  // parsers may rely on it.
  if (ec || !in || !ReadAt(in, 0, magic.data(), magic.size())) {
    why = "the file cannot be read";
  } else if (std::memcmp(magic.data(), "RIFF", 4) == 0) {
    length = WavLength(in, size, why);
  } else if (std::memcmp(magic.data(), "OggS", 4) == 0) {
    length = OggVorbisLength(in, size, why);
  } else {
    why = "neither a WAV nor an Ogg Vorbis file";
  }
  if (!length) {
    error = "audio clip '" + name + "' cannot be read: " + why;
    return {};
  }
  AudioClip clip;
  clip.name_ = std::move(name);
  clip.file_ = file;
  clip.length_ = *length;
  return clip;
}

bool FieldTraits<AudioClip>::Read(const nlohmann::json& j, AudioClip& out, FieldReader& r) {
  // Null and the empty string both mean no clip, and clear whatever `out` held. A failure further
  // down leaves `out` as it was.
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    out = AudioClip{};
    return true;
  }
  if (!j.is_string()) return r.Fail("expected an audio clip name or null");
  std::string error;
  auto clip = AudioClip::Load(r.content(), j.get<std::string>(), error);
  if (!clip) return r.Fail(error);
  out = std::move(*clip);
  return true;
}

nlohmann::json FieldTraits<AudioClip>::Write(const AudioClip& clip) {
  // An empty clip becomes null, which Read turns back into an empty clip.
  return clip.empty() ? nlohmann::json(nullptr) : nlohmann::json(clip.name());
}

}  // namespace engine
