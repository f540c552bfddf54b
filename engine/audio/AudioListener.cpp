#include "engine/audio/AudioListener.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

float& Volume() {
  static float volume = [] {
    StaticState::OnReset([] { AudioListener::SetVolume(1); });
    return 1.0f;
  }();
  return volume;
}

bool DeviceOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace

void AudioListener::SetVolume(float volume) {
  Volume() = std::isnan(volume) ? 0.0f : Clamp01(volume);
  ApplyToDevice();
}

float AudioListener::volume() { return Volume(); }

void AudioListener::ApplyToDevice() {
  if (!DeviceOpen()) return;
  int mixerVolume = static_cast<int>(std::lround(Volume() * MIX_MAX_VOLUME));
  Mix_MasterVolume(mixerVolume);
  Mix_VolumeMusic(mixerVolume);
}

}  // namespace engine
