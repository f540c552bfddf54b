#include "engine/audio/AudioVoice.h"

#include <cmath>

namespace engine {
namespace {
// Frame times are sums of floats: without a little slack a 0.5 s clip at 1/60 s frames would end
// a frame late or early depending on rounding.
constexpr double kSlack = 1e-6;
}  // namespace

double AudioVoice::PlaybackTime(double now) const {
  double elapsed = std::max(0.0, now - startedAt);
  if (loop && clip.length() > 0) return std::fmod(elapsed + kSlack, clip.length());
  return std::min(elapsed, clip.length());
}

bool AudioVoice::SoundingAt(double now) const {
  return loop || now - startedAt < clip.length() - kSlack;
}

}  // namespace engine
