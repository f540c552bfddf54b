/*
 * Keeps the master and stream volumes as process-wide floats and pushes both to the mixer on each
 * change, or does nothing to the device while none is open.
 */
#include "engine/audio/AudioListener.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

float& Volume() {
  // The initializer runs once, on first use, so the reset callback is registered a single time.
  static float volume = [] {
    StaticState::OnReset([] { AudioListener::SetVolume(1); });
    return 1.0f;
  }();
  return volume;
}

float& StreamVolume() {
  static float volume = [] {
    StaticState::OnReset([] { StreamVolume() = 1; });
    return 1.0f;
  }();
  return volume;
}

bool DeviceOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace

void AudioListener::SetVolume(float volume) {
  // NaN becomes silence, since lround has no defined result for it.
  Volume() = std::isnan(volume) ? 0.0f : Clamp01(volume);
  ApplyToDevice();
}

float AudioListener::volume() { return Volume(); }

void AudioListener::ApplyToDevice() {
  if (!DeviceOpen()) return;
  // With master 0.5 and stream 0.5, channels get 64 of 128 and the stream 32.
  int mixerVolume = static_cast<int>(std::lround(Volume() * MIX_MAX_VOLUME));
  Mix_MasterVolume(mixerVolume);
  // The mixer's master volume does not reach the stream (its docs say so): it gets the product.
  Mix_VolumeMusic(static_cast<int>(std::lround(Volume() * StreamVolume() * MIX_MAX_VOLUME)));
}

void AudioListener::SetStreamVolume(float volume) {
  StreamVolume() = std::isnan(volume) ? 0.0f : Clamp01(volume);
  ApplyToDevice();
}

}  // namespace engine
