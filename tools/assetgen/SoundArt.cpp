/*
 * Builds the game's short sound effects from synthesised layers and hands them to an AssetWriter.
 * Each effect function opens a mono, non-looping Mixer of fixed length, adds tones and noise
 * bursts at offsets in seconds, and returns the mix scaled to its own peak. Because Finish
 * rescales the sum, the volumes inside one effect only set the balance between its layers.
 * PaintSoundEffects runs these functions and writes the results, some of them under two names.
 */
#include "tools/assetgen/SoundArt.h"

#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

// A bell-like FM note: bright at the strike, mellowing as it rings.
Tone Chime(float midi, float seconds, float volume) {
  Tone t;
  t.startHz = t.endHz = NoteHz(midi);
  // The hold is only 0.02 s and the ring is all release: with sustain at 1 the level stays full
  // after the attack, then falls in a straight line over `seconds`. A chime therefore lasts 0.02 +
  // seconds.
  t.seconds = 0.02f;
  t.env = {0.002f, 0.01f, 1, seconds};
  t.fmRatio = 3.5f;
  t.fmIndex = 2.2f;
  t.fmDecay = 0.15f;
  t.volume = volume;
  return t;
}

Sound Bounce() {
  // A rubbery boing: a sine that drops in pitch with a little wobble.
  Mixer m(0.3f, 1);
  // The 0.16 s glide outlasts the 0.06 s hold, so the pitch goes on falling through the release
  // and rests at 170 Hz for the last 0.02 s of the 0.18 s tone.
  Tone boing{.startHz = 520,
             .endHz = 170,
             .glide = 0.16f,
             .seconds = 0.06f,
             .env = {0.002f, 0.1f, 0.4f, 0.12f},
             .volume = 0.8f};
  boing.vibratoHz = 18;
  boing.vibratoDepth = 0.6f;
  m.Add(boing, 0);
  m.Add(Noise{.seconds = 0.01f,
              .env = {0.0005f, 0.008f, 0, 0.005f},
              .volume = 0.25f,
              .lowpassHz = 3000,
              .highpassHz = 300,
              .seed = 7},
        0);
  return m.Finish(0.8f);
}

Sound Kick() {
  // The thud of the boot on the ball, with a papery slap on top.
  Mixer m(0.32f, 1);
  // With no glide set, the drop from 170 to 48 Hz takes the whole 0.09 s hold, and the release
  // rings on at 48 Hz.
  m.Add(Tone{.startHz = 170,
             .endHz = 48,
             .seconds = 0.09f,
             .env = {0.001f, 0.06f, 0.5f, 0.14f},
             .volume = 1.0f},
        0);
  // Sustain is 0, so the slap is silent once attack and decay are over at 0.0155 s, before its
  // hold ends.
  m.Add(Noise{.seconds = 0.02f,
              .env = {0.0005f, 0.015f, 0, 0.02f},
              .volume = 0.7f,
              .lowpassHz = 6000,
              .highpassHz = 600,
              .seed = 11},
        0);
  m.Add(Noise{.seconds = 0.12f,
              .env = {0.001f, 0.05f, 0.1f, 0.08f},
              .volume = 0.3f,
              .lowpassHz = 1200,
              .seed = 12},
        0.005f);
  return m.Finish(0.9f);
}

Sound Goal() {
  // A cheering crowd swell under a rising chime arpeggio.
  Mixer m(1.5f, 1);
  m.Add(Noise{.seconds = 1.0f,
              .env = {0.25f, 0.3f, 0.7f, 0.4f},
              .volume = 0.35f,
              .lowpassHz = 2200,
              .highpassHz = 350,
              .seed = 21},
        0);
  const float notes[] = {72, 76, 79, 84, 88};
  // Chimes start 0.08 s apart but last 0.92 s, so they pile up into a chord. The last one starts
  // at 0.32 s and ends at 1.24 s, inside the 1.5 s buffer.
  for (int i = 0; i < 5; ++i) m.Add(Chime(notes[i], 0.9f, 0.5f), i * 0.08f);
  m.Add(Tone{.startHz = NoteHz(60),
             .endHz = NoteHz(60),
             .seconds = 0.7f,
             .wave = Wave::kTriangle,
             .env = {0.01f, 0.2f, 0.6f, 0.4f},
             .volume = 0.4f},
        0);
  return m.Finish(0.85f);
}

Sound Fail() {
  // A deflating trombone: three falling notes, the last sagging away.
  Mixer m(1.45f, 1);
  const float notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Tone t{.startHz = NoteHz(notes[i]),
           .endHz = NoteHz(notes[i]),
           .seconds = 0.2f,
           .wave = Wave::kSaw,
           .env = {0.02f, 0.1f, 0.7f, 0.08f},
           .volume = 0.5f,
           .lowpassHz = 1400};
    // A note lasts 0.2 + 0.08 = 0.28 s, so the 0.3 s spacing leaves a short gap before the next.
    m.Add(t, i * 0.3f);
  }
  Tone last{.startHz = NoteHz(64),
            .endHz = NoteHz(57),
            .seconds = 0.55f,
            .wave = Wave::kSaw,
            .env = {0.02f, 0.2f, 0.7f, 0.25f},
            .volume = 0.5f,
            .vibratoHz = 6,
            .vibratoDepth = 0.4f,
            .lowpassHz = 1200};
  // The hold ends at 0.9 + 0.55 = 1.45 s, exactly the buffer's length. The glide completes its
  // fall there, and the release lies past the end, where the mixer drops it.
  m.Add(last, 0.9f);
  return m.Finish(0.8f);
}

Sound LevelComplete() {
  // A short fanfare: an arpeggio up to a held major chord.
  Mixer m(1.5f, 1);
  const float run[] = {60, 64, 67, 72};
  for (int i = 0; i < 4; ++i) {
    Tone t{.startHz = NoteHz(run[i]),
           .endHz = NoteHz(run[i]),
           .seconds = 0.1f,
           .wave = Wave::kSquare,
           .duty = 0.3f,
           .env = {0.005f, 0.05f, 0.6f, 0.06f},
           .volume = 0.3f,
           .lowpassHz = 3000};
    m.Add(t, i * 0.11f);
  }
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
    Tone t{.startHz = NoteHz(note),
           .endHz = NoteHz(note),
           .seconds = 0.6f,
           .wave = Wave::kSquare,
           .duty = 0.3f,
           .env = {0.01f, 0.2f, 0.6f, 0.4f},
           .volume = 0.22f,
           .vibratoHz = 5.5f,
           .vibratoDepth = 0.15f,
           .lowpassHz = 2600};
    // The chord enters at 4 * 0.11 = 0.44 s, the slot after the last run note, so this offset must
    // follow any change to the run's length or spacing.
    m.Add(t, 0.44f);
    m.Add(Chime(note + 12, 0.8f, 0.12f), 0.44f);
  }
  return m.Finish(0.85f);
}

Sound Button() {
  // A soft pop: very short, high and round.
  Mixer m(0.09f, 1);
  m.Add(Tone{.startHz = 1100,
             .endHz = 700,
             .seconds = 0.03f,
             .env = {0.001f, 0.02f, 0.3f, 0.04f},
             .volume = 0.8f},
        0);
  m.Add(Noise{.seconds = 0.004f,
              .env = {0.0005f, 0.003f, 0, 0.003f},
              .volume = 0.2f,
              .lowpassHz = 5000,
              .highpassHz = 1000,
              .seed = 31},
        0);
  return m.Finish(0.7f);
}

Sound LevelUnlocked() {
  // A sparkling upward sweep that lands on a bright chime.
  Mixer m(1.1f, 1);
  for (int i = 0; i < 8; ++i) m.Add(Chime(72 + i * 2.0f, 0.25f, 0.25f), i * 0.045f);
  // The sweep climbs in steps of two semitones from 72 to 86, so 88 is its next step. At 0.38 +
  // 0.72 = 1.1 s this chime just fills the buffer.
  m.Add(Chime(88, 0.7f, 0.6f), 0.38f);
  m.Add(Chime(91, 0.7f, 0.4f), 0.38f);
  m.Add(Noise{.seconds = 0.4f,
              .env = {0.2f, 0.1f, 0.3f, 0.2f},
              .volume = 0.08f,
              .lowpassHz = 9000,
              .highpassHz = 3000,
              .seed = 41},
        0);
  return m.Finish(0.8f);
}

}  // namespace

void PaintSoundEffects(AssetWriter& out) {
  // These four are kept in variables because each is written twice below.
  Sound kick = Kick(), goal = Goal(), complete = LevelComplete(), unlocked = LevelUnlocked();
  out.WriteSound("bounce", Bounce());
  out.WriteSound("kick", kick);
  out.WriteSound("goal", goal);
  out.WriteSound("fail", Fail());
  out.WriteSound("level_complete", complete);
  out.WriteSound("button", Button());
  out.WriteSound("level_unlocked", unlocked);
  // The names the level and menu code load their clips by.
  out.WriteSound("ballClip", kick);
  out.WriteSound("bggoal", goal);
  out.WriteSound("levelcompleteBg", complete);
  out.WriteSound("level_unlocked1", unlocked);
}

}  // namespace assetgen
