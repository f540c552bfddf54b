#pragma once

#include <cstdint>

#include "tools/assetgen/Sound.h"

namespace assetgen {

enum class Wave { kSine, kTriangle, kSquare, kSaw };

/// Attack, decay and release in seconds, sustain as a level 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.08f;

  /// The level at t seconds after the start of a note held for `held` seconds.
  float Level(float t, float held) const;
};

/// One pitched note: a waveform with optional pitch glide, vibrato and FM.
struct Tone {
  float startHz = 440;
  /// The pitch reached at the end of the glide (exponential); equal to startHz for none.
  float endHz = 440;
  /// Seconds the glide takes; 0 means the whole held time.
  float glide = 0;
  /// Held time in seconds; the release follows.
  float seconds = 0.2f;
  Wave wave = Wave::kSine;
  /// Pulse width of the square wave, 0..1.
  float duty = 0.5f;
  Envelope env;
  float volume = 0.5f;
  /// -1 left .. 1 right; ignored for mono.
  float pan = 0;
  /// A sine modulator at fmRatio times the pitch; its index fades with time constant fmDecay s.
  float fmRatio = 0;
  float fmIndex = 0;
  float fmDecay = 1;
  float vibratoHz = 0;
  /// Vibrato depth in semitones; it fades in over the first 0.15 s.
  float vibratoDepth = 0;
  /// One-pole low-pass cut-off in Hz, 0 for none.
  float lowpassHz = 0;
};

/// A burst of filtered white noise (hits, hats, whooshes, crowds).
struct Noise {
  float seconds = 0.1f;
  Envelope env{0.001f, 0.05f, 0.0f, 0.02f};
  float volume = 0.3f;
  float lowpassHz = 0;
  float highpassHz = 0;
  float pan = 0;
  uint64_t seed = 1;
};

/// Mixes notes and noise into a buffer of fixed length. A looping mixer wraps anything that
/// runs past the end back to the start, so a song loops without a click.
class Mixer {
 public:
  Mixer(float seconds, int channels, bool loop = false);
  Mixer(int frames, int channels, bool loop);

  /// Adds a tone starting at `at` seconds.
  void Add(const Tone& tone, float at);
  /// Adds a tone starting at frame `at`.
  void AddAtFrame(const Tone& tone, long at);
  void Add(const Noise& noise, float at);
  void AddAtFrame(const Noise& noise, long at);
  /// The mix scaled so its loudest sample is `peak`, with a short fade at the end of one-shots.
  Sound Finish(float peak = 0.89f) const;

 private:
  void Put(long frame, float value, float pan);

  int channels_;
  long frames_;
  bool loop_;
  std::vector<float> samples_;
};

/// The frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

}  // namespace assetgen
