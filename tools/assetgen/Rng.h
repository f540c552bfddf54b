#pragma once

#include <cstdint>

namespace assetgen {

/// A small seeded generator (splitmix64) so every run scatters details in the same places.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A float in [lo, hi).
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * float(Next() >> 40) / float(1 << 24);
  }
  /// An integer in [0, n).
  int Below(int n) { return int(Next() % uint64_t(n)); }

 private:
  uint64_t state_;
};

}  // namespace assetgen
