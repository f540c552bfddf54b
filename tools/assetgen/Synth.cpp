/*
 * Renders tones and noise sample by sample into one float buffer and turns that buffer into a
 * Sound. Add converts seconds to a frame, and AddAtFrame runs the source through its filters,
 * applies volume and envelope, and passes each sample to Put. Put sums into the buffer, so sounds
 * may overlap. Finish works on a copy, so it belongs after the last Add.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Vec2.h"

namespace assetgen {

namespace {

constexpr float kDt = 1.0f / kSampleRate;

// Softens the jump of square and saw waves over one sample so high notes do not alias harshly.
float PolyBlep(float phase, float step) {
  // Here step is the phase advance per sample, so only samples within one step of the wrap change.
  // A saw at phase 0 gives -1 - (-1) = 0, the middle of its jump.
  if (phase < step) {
    float t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    float t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

float Oscillate(Wave wave, float phase, float step, float duty) {
  switch (wave) {
    case Wave::kSine:
      return std::sin(2 * kPi * phase);
    case Wave::kTriangle:
      return 1 - 4 * std::abs(phase - 0.5f);
    case Wave::kSaw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case Wave::kSquare: {
      float v = phase < duty ? 1.0f : -1.0f;
      // This is 0 where the pulse falls, so the second jump is softened too, with the opposite
      // sign. Adding 1 keeps the fmod argument from going negative.
      float shifted = std::fmod(phase - duty + 1, 1.0f);
      return v + PolyBlep(phase, step) - PolyBlep(shifted, step);
    }
  }
  return 0;
}

// A coefficient of 1 makes a filter stage follow its input exactly, which is how 0 Hz means no
// low-pass. A cut-off of 1400 Hz gives about 0.18.
float LowpassCoefficient(float hz) { return hz <= 0 ? 1 : 1 - std::exp(-2 * kPi * hz * kDt); }

}  // namespace

float Envelope::Level(float t, float held) const {
  auto sustained = [this](float s) {
    if (s < attack) return s / attack;
    if (s < attack + decay) return 1 - (1 - sustain) * (s - attack) / decay;
    return sustain;
  };
  if (t < held) return sustained(t);
  if (t > held + release) return 0;
  // The release starts from the level reached at `held`, not from sustain, so a note let go in
  // mid-decay does not jump. With attack 0.002, decay 0.1, sustain 0.4 and a 0.06 s hold it starts
  // at about 0.65.
  return sustained(held) * (1 - (t - held) / release);
}

float NoteHz(float midi) { return 440 * std::pow(2.0f, (midi - 69) / 12); }

Mixer::Mixer(float seconds, int channels, bool loop)
    : Mixer(int(std::lround(seconds * kSampleRate)), channels, loop) {}

Mixer::Mixer(int frames, int channels, bool loop)
    : channels_(channels),
      frames_(frames),
      loop_(loop),
      samples_(size_t(frames) * channels, 0.0f) {}

void Mixer::Put(long frame, float value, float pan) {
  // The remainder of a negative frame stays negative, so such a frame is dropped below, not
  // wrapped.
  if (loop_) frame %= frames_;
  if (frame < 0 || frame >= frames_) return;
  if (channels_ == 1) {
    samples_[size_t(frame)] += value;
    return;
  }
  // Constant-power panning keeps a sound equally loud wherever it sits.
  float angle = (Clamp(pan, -1, 1) + 1) * kPi / 4;
  samples_[size_t(frame) * 2] += value * std::cos(angle);
  samples_[size_t(frame) * 2 + 1] += value * std::sin(angle);
}

void Mixer::Add(const Tone& tone, float at) { AddAtFrame(tone, std::lround(at * kSampleRate)); }

void Mixer::AddAtFrame(const Tone& tone, long at) {
  long count = std::lround((tone.seconds + tone.env.release) * kSampleRate);
  float glide = tone.glide > 0 ? tone.glide : tone.seconds;
  // Gliding on the logarithm makes equal times cover equal musical intervals: halfway from 170 to
  // 48 Hz is about 90 Hz, not 109. Both pitches must be above 0.
  float ratio = std::log(tone.endHz / tone.startHz);
  float phase = 0, modPhase = 0, stage = 0, filtered = 0;
  float k = LowpassCoefficient(tone.lowpassHz);
  for (long i = 0; i < count; ++i) {
    float t = i * kDt;
    float hz = tone.startHz * std::exp(ratio * std::min(t / glide, 1.0f));
    if (tone.vibratoDepth > 0) {
      float depth = tone.vibratoDepth * std::min(t / 0.15f, 1.0f);
      hz *= std::pow(2.0f, depth * std::sin(2 * kPi * tone.vibratoHz * t) / 12);
    }
    float step = hz * kDt;
    float p = phase;
    if (tone.fmIndex > 0) {
      float index = tone.fmIndex * std::exp(-t / tone.fmDecay);
      // The modulator shifts only the phase that is read, while `phase` advances at the plain
      // pitch. Adding 8 whole cycles keeps the sum positive, since fmod keeps the sign and
      // Oscillate expects 0..1.
      p = std::fmod(phase + index * std::sin(2 * kPi * modPhase) / (2 * kPi) + 8, 1.0f);
      modPhase = std::fmod(modPhase + step * tone.fmRatio, 1.0f);
    }
    float v = Oscillate(tone.wave, p, step, tone.duty);
    // Two one-pole stages: a gentle 12 dB per octave roll-off that tames buzzy waves.
    stage += k * (v - stage);
    filtered += k * (stage - filtered);
    Put(at + i, filtered * tone.volume * tone.env.Level(t, tone.seconds), tone.pan);
    phase = std::fmod(phase + step, 1.0f);
  }
}

void Mixer::Add(const Noise& noise, float at) { AddAtFrame(noise, std::lround(at * kSampleRate)); }

void Mixer::AddAtFrame(const Noise& noise, long at) {
  Rng rng(noise.seed);
  long count = std::lround((noise.seconds + noise.env.release) * kSampleRate);
  float lo = LowpassCoefficient(noise.lowpassHz), hi = LowpassCoefficient(noise.highpassHz);
  float low = 0, rumble = 0;
  for (long i = 0; i < count; ++i) {
    float v = rng.Uniform(-1, 1);
    low += lo * (v - low);
    rumble += hi * (low - rumble);
    // The high-pass subtracts a low-passed copy. At 0 Hz that copy equals the signal and the
    // difference would be silence, hence the test.
    float out = noise.highpassHz > 0 ? low - rumble : low;
    Put(at + i, out * noise.volume * noise.env.Level(i * kDt, noise.seconds), noise.pan);
  }
}

Sound Mixer::Finish(float peak) const {
  Sound sound{channels_, samples_};
  float loudest = 0;
  for (float s : sound.samples) loudest = std::max(loudest, std::abs(s));
  // A silent mix gets gain 0, which avoids dividing by zero.
  float gain = loudest > 0 ? peak / loudest : 0;
  for (float& s : sound.samples) s *= gain;
  if (!loop_) {
    // The last few milliseconds fade out so a cut tail never clicks.
    long fade = std::min<long>(frames_, kSampleRate / 200);
    // Counts back from the last frame, which becomes 0. The fade is 220 frames, or the whole
    // buffer if that is shorter.
    for (long i = 0; i < fade; ++i)
      for (int ch = 0; ch < channels_; ++ch)
        sound.samples[size_t(frames_ - 1 - i) * channels_ + ch] *= float(i) / fade;
  }
  return sound;
}

}  // namespace assetgen
