#include "engine/core/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
  return pick(gen_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  // An integer step count over 2^24 steps reaches both ends exactly, which a half-open real
  // distribution never does; 2^24 keeps every step representable in a float's mantissa.
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  std::uniform_int_distribution<uint64_t> pick(0, kSteps);
  float t = static_cast<float>(pick(gen_)) / static_cast<float>(kSteps);
  if (t >= 1.0f) return maxInclusive;
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
