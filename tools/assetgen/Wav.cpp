/*
 * Serialises float samples into an in-memory WAV image: a 44-byte header, then the samples in
 * their stored order, every multi-byte number low byte first.
 */
#include "tools/assetgen/Wav.h"

#include <cmath>

#include "tools/assetgen/Vec2.h"

namespace assetgen {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Sound& sound) {
  uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
  uint16_t channels = uint16_t(sound.channels);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data header
  // make 36.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, channels);
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * channels * 2);
  PutU16(out, uint16_t(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : sound.samples) {
    // Clamping first keeps the value within int16_t: 1.5 gives 32767 and -1 gives -32767.
    long v = std::lround(Clamp(s, -1, 1) * 32767.0f);
    PutU16(out, uint16_t(int16_t(v)));
  }
  return out;
}

}  // namespace assetgen
