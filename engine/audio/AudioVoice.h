#pragma once
// One sound started by a source: its clip, when it started (real seconds), and the mixer channel
// carrying it, if any. Whether it still sounds is worked out from the clock, never asked of the
// device, so a run without a device gives the same answers.
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioVoice {
  uint64_t id = 0;  // unique per process, in the order voices were started
  AudioClip clip;
  float volumeScale = 1;  // on top of the source's volume (one-shots carry their own)
  bool loop = false;
  double startedAt = 0;    // unscaled seconds of the world's clock
  int channel = -1;        // mixer channel, -1 when silent
  bool streamed = false;   // carried by the mixer's one stream instead of a channel
  int appliedVolume = -1;  // the channel volume last given to the mixer

  /// Seconds since the voice started at real time `now`, wrapped for a looping clip.
  double PlaybackTime(double now) const;
  /// True while the clip has not yet run its length at real time `now` (always when looping).
  bool SoundingAt(double now) const;
};

}  // namespace engine
