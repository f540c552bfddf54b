#pragma once
// Tiny sound files written into a throw-away content folder, so the audio tests need no assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

struct WavFormat {
  int sampleRate = 22050;
  int channels = 1;
  int bitsPerSample = 16;
  bool extraChunkFirst = false;  // a LIST chunk before the samples, as editors write
};

inline void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}

/// A PCM WAV file holding `seconds` of a quiet tone.
inline void WriteWav(const std::filesystem::path& file, double seconds, WavFormat f = {}) {
  uint32_t frames = static_cast<uint32_t>(std::lround(seconds * f.sampleRate));
  uint32_t blockAlign = f.channels * f.bitsPerSample / 8;
  std::string samples;
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < f.channels; ++c) {
      double s = 0.2 * std::sin(i * 0.05);
      if (f.bitsPerSample == 8)
        samples.push_back(static_cast<char>(128 + s * 127));
      else
        PutU16(samples, static_cast<uint16_t>(static_cast<int16_t>(s * 32767)));
    }
  std::string body = "WAVEfmt ";
  PutU32(body, 16);
  PutU16(body, 1);
  PutU16(body, f.channels);
  PutU32(body, f.sampleRate);
  PutU32(body, f.sampleRate * blockAlign);
  PutU16(body, blockAlign);
  PutU16(body, f.bitsPerSample);
  if (f.extraChunkFirst) {
    body += "LIST";
    PutU32(body, 5);
    body += "INFOx";
    body.push_back('\0');  // padding to an even size
  }
  body += "data";
  PutU32(body, static_cast<uint32_t>(samples.size()));
  body += samples;
  std::string file_ = "RIFF";
  PutU32(file_, static_cast<uint32_t>(body.size()));
  std::ofstream(file, std::ios::binary) << file_ << body;
}

/// The two Ogg pages a Vorbis stream's length is read from: the identification header and a
/// last page whose granule position counts the samples. Not playable, only measurable.
inline void WriteOggSkeleton(const std::filesystem::path& file, uint32_t sampleRate,
                             uint64_t samples) {
  auto page = [](uint64_t granule, const std::string& packet, uint8_t type) {
    std::string p = "OggS";
    p.push_back('\0');
    p.push_back(static_cast<char>(type));
    PutU32(p, static_cast<uint32_t>(granule));
    PutU32(p, static_cast<uint32_t>(granule >> 32));
    PutU32(p, 1);  // stream serial
    PutU32(p, 0);  // page sequence
    PutU32(p, 0);  // checksum, not checked when measuring
    p.push_back(1);
    p.push_back(static_cast<char>(packet.size()));
    return p + packet;
  };
  std::string id = "\x01vorbis";
  PutU32(id, 0);
  id.push_back(2);
  PutU32(id, sampleRate);
  PutU32(id, 0);
  PutU32(id, 128000);
  PutU32(id, 0);
  id += "\xb8\x01";
  std::ofstream(file, std::ios::binary) << page(0, id, 2) << page(samples, "end", 4);
}

/// A content folder with an audio/ folder, removed when the test ends.
class TempContent {
 public:
  TempContent() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() /
            ("ks-audio-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "audio");
  }
  ~TempContent() { std::filesystem::remove_all(root_); }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Audio(const std::string& fileName) const {
    return root_ / "audio" / fileName;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace audiotest
