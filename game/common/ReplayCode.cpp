/*
 * Turns a shot record into text and back, and ranks two such texts. The binary form carries no
 * field tags, so EncodeReplayCode and DecodeReplayCode must handle the same fields in the same
 * order and form. Encoding goes from record to bytes, checksum, digits and prefix; decoding undoes
 * this from the outside in and settles the checksum before it parses a field. IsBetterRun decodes
 * both texts in full, so a run is ranked only once its code has passed every check.
 */
#include "game/common/ReplayCode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game {
namespace {

// First byte of the payload. A change of layout needs a new number here, because the decoder
// refuses any other; the prefix is checked apart from it.
constexpr uint8_t kVersion = 1;
constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr float kPointSteps = 8;  // a point is kept to an eighth of a pixel

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // The subtraction turns the low bit into a mask of all ones or all zeros, so the polynomial is
    // applied only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class Writer {
 public:
  void Byte(uint8_t b) { bytes.push_back(b); }
  // Seven bits to a byte, lowest group first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
  void Unsigned(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  void Signed(int64_t v) {
    // The sign goes into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0,
    // 1, 2, 3. Adding 1 before negating keeps the smallest int64 from overflowing.
    Unsigned(v < 0 ? (static_cast<uint64_t>(-(v + 1)) << 1) | 1 : static_cast<uint64_t>(v) << 1);
  }
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Byte(uint8_t& out) {
    if (at_ >= bytes_.size()) return false;
    out = bytes_[at_++];
    return true;
  }
  // Accepts at most ten bytes; a tenth that still announces another fails, as does running out of
  // input.
  bool Unsigned(uint64_t& out) {
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      out |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool Signed(int64_t& out) {
    uint64_t u = 0;
    if (!Unsigned(u)) return false;
    out = (u & 1) ? -static_cast<int64_t>(u >> 1) - 1 : static_cast<int64_t>(u >> 1);
    return true;
  }
  // The range is tested on the 64-bit value, before the cast could cut it down to a wrong int.
  bool Int(int& out, int64_t lo, int64_t hi) {
    int64_t v = 0;
    if (!Signed(v) || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // A reference, not a copy: the vector must outlive the reader and stay unchanged while it reads.
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

int64_t Quantise(float v) { return std::llround(static_cast<double>(v) * kPointSteps); }

std::string ToBase32(const std::vector<uint8_t>& bytes) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    // Old bits fall off the top unharmed, since at most 12 of them are still waiting to be written
    // here.
    buffer = (buffer << 8) | b;
    bits += 8;
    while (bits >= 5) {
      out += kDigits[(buffer >> (bits - 5)) & 31];
      bits -= 5;
    }
  }
  // The last digit is filled with zero bits on the right: the single byte 0xFF gives "ZW", its
  // last three ones becoming 11100.
  if (bits > 0) out += kDigits[(buffer << (5 - bits)) & 31];
  return out;
}

int DigitValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const size_t at = kDigits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool FromBase32(std::string_view text, std::vector<uint8_t>& out) {
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int v = DigitValue(c);
    if (v < 0) return false;
    buffer = (buffer << 5) | static_cast<uint32_t>(v);
    bits += 5;
    if (bits >= 8) {
      out.push_back(static_cast<uint8_t>(buffer >> (bits - 8)));
      bits -= 8;
    }
  }
  // Leftover bits are the padding of the last digit: zero in a code this game wrote.
  return (buffer & ((1u << bits) - 1)) == 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

std::string EncodeReplayCode(const ShotRecord& record) {
  Writer w;
  w.Byte(kVersion);
  // A negative number cast to unsigned would become huge, so it is written as 0. The screen sizes
  // below get the same treatment, but the decoder refuses a 0 there.
  w.Unsigned(static_cast<uint64_t>(std::max(record.level, 0)));
  w.Unsigned(record.seed);
  // Two hex digits to a byte. A shorter hash is filled up with zeros, a longer one is cut.
  for (size_t i = 0; i < kCodeHashDigits; i += 2) {
    const int hi = i < record.contentHash.size() ? HexValue(record.contentHash[i]) : 0;
    const int lo = i + 1 < record.contentHash.size() ? HexValue(record.contentHash[i + 1]) : 0;
    w.Byte(static_cast<uint8_t>(hi * 16 + lo));
  }
  w.Unsigned(static_cast<uint64_t>(std::max(record.screenWidth, 0)));
  w.Unsigned(static_cast<uint64_t>(std::max(record.screenHeight, 0)));
  const Assists& a = record.assists;
  w.Byte(static_cast<uint8_t>((a.exactPreview ? 1 : 0) | (a.leftHanded ? 2 : 0) |
                              (a.reducedMotion ? 4 : 0)));
  w.Signed(a.aimSensitivity);
  w.Signed(record.score);
  w.Unsigned(record.throws.size());
  for (const ShotThrow& t : record.throws) {
    w.Unsigned(t.events.size());
    // Frame and point start again at zero for each throw, so its first event carries its full
    // position. The decoder resets them likewise.
    int frame = 0;
    int64_t x = 0, y = 0;
    for (const ShotEvent& e : t.events) {
      // Frames only go forward within a throw: the step and the kind share one number.
      const int step = std::max(e.frame - frame, 0);
      frame += step;
      // The low two bits hold the kind: a step of 5 frames with Up (2) gives 22.
      w.Unsigned((static_cast<uint64_t>(step) << 2) | static_cast<uint64_t>(e.kind));
      const int64_t qx = Quantise(e.x), qy = Quantise(e.y);
      // Differences are taken between rounded points, so rounding errors do not add up along a
      // drag.
      w.Signed(qx - x);
      w.Signed(qy - y);
      x = qx;
      y = qy;
    }
  }
  // Taken before its own four bytes are appended, highest byte first; the decoder strips them
  // before it compares.
  const uint32_t crc = Crc32(w.bytes);
  for (int k = 3; k >= 0; --k) w.Byte(static_cast<uint8_t>(crc >> (8 * k)));
  return std::string(kReplayCodePrefix) + ToBase32(w.bytes);
}

DecodedReplayCode DecodeReplayCode(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
  DecodedReplayCode out;
  const auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  };
  // Comes before the full prefix test, so that a code starting with "KS2" is reported as another
  // version and not as no code at all.
  if (upper(clean.substr(0, 3)) != "KS1" && upper(clean.substr(0, 2)) == "KS") {
    out.refusal = "made by another version of the game";
    return out;
  }
  if (upper(clean.substr(0, kReplayCodePrefix.size())) != kReplayCodePrefix) {
    out.refusal = "not a replay code (it starts with " + std::string(kReplayCodePrefix) + ")";
    return out;
  }
  std::string body;
  for (char c : clean.substr(kReplayCodePrefix.size()))
    if (c != '-') body += c;
  std::vector<uint8_t> bytes;
  // Four checksum bytes and at least one of payload; the subtraction below relies on this.
  if (body.empty() || !FromBase32(body, bytes) || bytes.size() < 5) {
    out.refusal = "damaged code";
    return out;
  }
  uint32_t crc = 0;
  for (size_t k = bytes.size() - 4; k < bytes.size(); ++k) crc = (crc << 8) | bytes[k];
  bytes.resize(bytes.size() - 4);
  if (Crc32(bytes) != crc) {
    out.refusal = "damaged code";
    return out;
  }
  Reader r(bytes);
  ShotRecord rec;
  uint8_t version = 0, flags = 0;
  uint64_t u = 0;
  // Fields are gathered in rec, apart from out, so a refusal never hands back a half-read record.
  const auto damaged = [&out] {
    out.refusal = "damaged code";
    return out;
  };
  if (!r.Byte(version)) return damaged();
  if (version != kVersion) {
    out.refusal = "made by another version of the game";
    return out;
  }
  if (!r.Unsigned(u) || u > 100000) return damaged();
  rec.level = static_cast<int>(u);
  if (!r.Unsigned(u) || u > 0xFFFFFFFFu) return damaged();
  rec.seed = static_cast<uint32_t>(u);
  constexpr std::string_view kHex = "0123456789abcdef";
  for (size_t i = 0; i < kCodeHashDigits; i += 2) {
    uint8_t b = 0;
    if (!r.Byte(b)) return damaged();
    rec.contentHash += kHex[b >> 4];
    rec.contentHash += kHex[b & 15];
  }
  if (!r.Unsigned(u) || u == 0 || u > 100000) return damaged();
  rec.screenWidth = static_cast<int>(u);
  if (!r.Unsigned(u) || u == 0 || u > 100000) return damaged();
  rec.screenHeight = static_cast<int>(u);
  if (!r.Byte(flags)) return damaged();
  rec.assists.exactPreview = (flags & 1) != 0;
  rec.assists.leftHanded = (flags & 2) != 0;
  rec.assists.reducedMotion = (flags & 4) != 0;
  if (!r.Int(rec.assists.aimSensitivity, kMinAimSensitivity, kMaxAimSensitivity)) return damaged();
  if (!r.Int(rec.score, -1000000000, 1000000000)) return damaged();
  uint64_t throws = 0;
  // Each throw takes at least one byte, so a larger count cannot be true; this bounds the loop.
  // The event count is held to the same limit.
  if (!r.Unsigned(throws) || throws > bytes.size()) return damaged();
  for (uint64_t t = 0; t < throws; ++t) {
    uint64_t events = 0;
    if (!r.Unsigned(events) || events > bytes.size()) return damaged();
    ShotThrow shot;
    int frame = 0;
    int64_t x = 0, y = 0;
    for (uint64_t k = 0; k < events; ++k) {
      uint64_t head = 0;
      int64_t dx = 0, dy = 0;
      // Kind has only the values 0 to 2, so 3 in the low bits is refused.
      if (!r.Unsigned(head) || (head & 3) == 3 || (head >> 2) > 10000000) return damaged();
      if (!r.Signed(dx) || !r.Signed(dy)) return damaged();
      frame += static_cast<int>(head >> 2);
      x += dx;
      y += dy;
      shot.events.push_back({static_cast<ShotEvent::Kind>(head & 3), frame,
                             static_cast<float>(static_cast<double>(x) / kPointSteps),
                             static_cast<float>(static_cast<double>(y) / kPointSteps)});
    }
    rec.throws.push_back(std::move(shot));
  }
  // Bytes left over after the last throw also refuse the code.
  if (!r.AtEnd()) return damaged();
  out.record = std::move(rec);
  return out;
}

// False for equal runs and for two unreadable codes, so MergedValue then keeps the stored one.
bool IsBetterRun(std::string_view candidate, std::string_view kept) {
  const DecodedReplayCode a = DecodeReplayCode(candidate);
  const DecodedReplayCode b = DecodeReplayCode(kept);
  if (!a.record) return false;
  if (!b.record) return true;
  if (a.record->throws.size() != b.record->throws.size())
    return a.record->throws.size() < b.record->throws.size();
  return a.record->score > b.record->score;
}

}  // namespace game
