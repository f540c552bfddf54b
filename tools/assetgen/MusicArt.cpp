/*
 * Turns two written-out songs into sound. PaintMusic fills a Song and hands it to an Arranger,
 * which parses the melody with ParseScore and adds lead, pad, bass and drums to one shared mix.
 * Everything is timed in sixteenth steps, 16 to a bar, and becomes frames only when a tone is
 * placed. The number of chords sets the length of the piece, so the melody has to be written to
 * fit it.
 */
#include "tools/assetgen/MusicArt.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

struct Chord {
  float root;  // MIDI note of the bass
  bool minor;
};

// A bass figure: which sixteenth of the bar plays, how long, and how far above the root.
struct BassHit {
  int step, length;
  float interval;
};

// Steps in bass, kicks and snares count from the start of a bar, 0 to 15, and repeat in every bar;
// the melody runs once through the whole song.
struct Song {
  float bpm;
  std::vector<Chord> bars;
  std::string melody;
  std::vector<BassHit> bass;
  std::vector<int> kicks, snares;
  int hatEvery;
};

class Arranger {
 public:
  // Keeps a reference, so the Song must outlive the Arranger. The mix length uses stepFrames_,
  // which therefore has to stay declared before mix_. At 120 bpm a step lasts 60 / 120 / 4 = 0.125
  // s, so 8 bars make 128 steps, or 16 s.
  explicit Arranger(const Song& song)
      : song_(song),
        stepFrames_(60.0 / song.bpm / 4 * kSampleRate),
        mix_(int(std::lround(song.bars.size() * 16 * stepFrames_)), 2, true) {}

  // Each call adds all the notes to the same mix_, so use a new Arranger for each rendering.
  // Finish comes last, once every part is in.
  Sound Render() {
    for (const ScoreNote& n : ParseScore(song_.melody)) Lead(n);
    for (size_t bar = 0; bar < song_.bars.size(); ++bar) {
      Pad(int(bar));
      Bass(int(bar));
      Drums(int(bar));
    }
    return mix_.Finish(0.85f);
  }

 private:
  // Rounds from the absolute step instead of summing rounded step lengths, so errors do not build
  // up over the song.
  long Frame(int step) const { return std::lround(step * stepFrames_); }
  float Seconds(int steps) const { return float(steps * stepFrames_ / kSampleRate); }

  // The tone fills 85% of its written length, which separates repeated notes: 2 steps at 120 bpm
  // are 0.25 s and sound for 0.2125 s before any release.
  void Lead(const ScoreNote& n) {
    Tone t{.startHz = NoteHz(n.midi),
           .endHz = NoteHz(n.midi),
           .seconds = Seconds(n.length) * 0.85f,
           .wave = Wave::kSquare,
           .duty = 0.25f,
           .env = {0.005f, 0.08f, 0.55f, 0.08f},
           .volume = 0.2f,
           .pan = 0.15f,
           .vibratoHz = 5.5f,
           .vibratoDepth = 0.12f,
           .lowpassHz = 3200};
    mix_.AddAtFrame(t, Frame(n.step));
    // A quiet echo three steps later on the other side widens the lead.
    t.volume = 0.07f;
    t.pan = -0.5f;
    mix_.AddAtFrame(t, Frame(n.step + 3));
  }

  void Pad(int bar) {
    const Chord& c = song_.bars[size_t(bar)];
    // The triad sits an octave above the bass root, and only its third depends on minor: root 45
    // in minor gives 57, 60 and 64. The fifth goes right, the other two left.
    for (float interval : {12.0f, c.minor ? 15.0f : 16.0f, 19.0f}) {
      Tone t{.startHz = NoteHz(c.root + interval),
             .endHz = NoteHz(c.root + interval),
             .seconds = Seconds(16) - 0.15f,
             .wave = Wave::kSaw,
             .env = {0.15f, 0.3f, 0.7f, 0.25f},
             .volume = 0.045f,
             .pan = interval == 19 ? 0.5f : -0.5f,
             .lowpassHz = 1100};
      mix_.AddAtFrame(t, Frame(bar * 16));
    }
  }

  void Bass(int bar) {
    const Chord& c = song_.bars[size_t(bar)];
    for (const BassHit& h : song_.bass) {
      Tone t{.startHz = NoteHz(c.root + h.interval),
             .endHz = NoteHz(c.root + h.interval),
             .seconds = Seconds(h.length) * 0.8f,
             .wave = Wave::kTriangle,
             .env = {0.004f, 0.1f, 0.7f, 0.05f},
             .volume = 0.42f,
             .lowpassHz = 900};
      mix_.AddAtFrame(t, Frame(bar * 16 + h.step));
      // The same pitch again as a quiet square wave on the same frame, adding overtones that the
      // triangle has little of.
      t.wave = Wave::kSquare;
      t.volume = 0.06f;
      mix_.AddAtFrame(t, Frame(bar * 16 + h.step));
    }
  }

  void Drums(int bar) {
    for (int s : song_.kicks)
      mix_.AddAtFrame(Tone{.startHz = 150,
                           .endHz = 45,
                           .glide = 0.08f,
                           .seconds = 0.08f,
                           .env = {0.001f, 0.05f, 0.6f, 0.12f},
                           .volume = 0.65f},
                      Frame(bar * 16 + s));
    // The snare is a noise burst plus a short falling tone, both placed on the same frame so they
    // sound as one hit. The seed changes with the bar, not with the hit.
    for (int s : song_.snares) {
      long at = Frame(bar * 16 + s);
      mix_.AddAtFrame(Noise{.seconds = 0.08f,
                            .env = {0.001f, 0.04f, 0.2f, 0.08f},
                            .volume = 0.3f,
                            .lowpassHz = 7000,
                            .highpassHz = 900,
                            .seed = uint64_t(100 + bar)},
                      at);
      mix_.AddAtFrame(Tone{.startHz = 210,
                           .endHz = 160,
                           .seconds = 0.04f,
                           .wave = Wave::kTriangle,
                           .env = {0.001f, 0.03f, 0.3f, 0.04f},
                           .volume = 0.2f},
                      at);
    }
    // hatEvery must be above zero or this loop would not end. With 2, the steps on the beat (0, 4,
    // 8, 12) get volume 0.11 and those between 0.066.
    for (int s = 0; s < 16; s += song_.hatEvery) {
      float accent = s % 4 == 0 ? 1.0f : 0.6f;
      mix_.AddAtFrame(Noise{.seconds = 0.015f,
                            .env = {0.0005f, 0.01f, 0.1f, 0.02f},
                            .volume = 0.11f * accent,
                            .highpassHz = 6500,
                            .pan = 0.35f,
                            .seed = uint64_t(bar * 16 + s)},
                      Frame(bar * 16 + s));
    }
  }

  const Song& song_;
  double stepFrames_;
  Mixer mix_;
};

// Takes the name without its length; word is the full entry, used only in the error text. Octave 4
// holds A4 = 12 * (4 + 1) + 9 = 69, and F#5 is 12 * 6 + 6 = 78.
float ParsePitch(const std::string& word, const std::string& name) {
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G')
    throw std::invalid_argument("bad note " + word);
  int semitone = kSemitones[name[0] - 'A'];
  size_t i = 1;
  // The increment steps past the accidental so that i points at the octave digit; without an
  // accidental i stays at 1.
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    throw std::invalid_argument("bad note " + word);
  return float(12 * (std::stoi(name.substr(i)) + 1) + semitone);
}

}  // namespace

// Notes carry no start of their own: each begins where the previous word ended. "G5.1 r.1 B5.1"
// gives notes at steps 0 and 2, since a rest moves step on without adding a note. Empty text gives
// an empty list.
std::vector<ScoreNote> ParseScore(const std::string& text) {
  std::vector<ScoreNote> notes;
  std::istringstream words(text);
  std::string word;
  int step = 0;
  while (words >> word) {
    size_t dot = word.find('.');
    if (dot == std::string::npos || dot + 1 >= word.size())
      throw std::invalid_argument("bad note " + word);
    int length = std::stoi(word.substr(dot + 1));
    if (length <= 0) throw std::invalid_argument("bad length " + word);
    std::string name = word.substr(0, dot);
    if (name != "r") notes.push_back({step, length, ParsePitch(word, name)});
    step += length;
  }
  return notes;
}

void PaintMusic(AssetWriter& out) {
  // Each line of the melody is one bar and adds up to 16 steps, matching the eight chords. Nothing
  // checks this, so keep the sums when editing.
  Song menu{120,
            {{48, false},
             {45, true},
             {41, false},
             {43, false},
             {48, false},
             {45, true},
             {41, false},
             {43, false}},
            "E5.2 G5.2 C6.4 B5.2 G5.2 E5.4 "
            "A5.4 G5.2 E5.2 C5.4 E5.4 "
            "F5.2 A5.2 C6.4 A5.2 F5.2 A5.4 "
            "G5.4 B5.2 D6.2 B5.4 G5.4 "
            "E5.2 G5.2 C6.4 D6.2 E6.2 C6.4 "
            "A5.2 C6.2 E6.4 D6.2 C6.2 A5.4 "
            "F5.2 A5.2 C6.2 A5.2 G5.4 F5.4 "
            "G5.4 A5.2 B5.2 D6.8",
            {{0, 3, 0}, {4, 2, 12}, {8, 3, 7}, {12, 2, 12}},
            {0, 8},
            {4, 12},
            2};
  out.WriteSound("menu_music", Arranger(menu).Render());

  // At 140 bpm the eight bars last about 13.7 s. The bass plays on every second step and the hats
  // on every step, which makes it busier than the menu song.
  Song ingame{140,
              {{43, false},
               {40, true},
               {48, false},
               {50, false},
               {43, false},
               {40, true},
               {48, false},
               {50, false}},
              "G5.1 r.1 B5.1 r.1 D6.2 B5.2 G5.2 A5.2 B5.4 "
              "E5.2 G5.2 B5.2 G5.2 E5.2 G5.2 B5.4 "
              "C6.2 B5.2 A5.2 G5.2 E5.4 G5.4 "
              "F#5.2 G5.2 A5.4 D6.4 r.4 "
              "B5.2 D6.2 G6.4 F#6.2 D6.2 B5.4 "
              "G5.2 B5.2 E6.4 D6.2 B5.2 G5.4 "
              "E5.2 G5.2 C6.2 E6.2 D6.2 C6.2 A5.4 "
              "D6.4 C6.2 A5.2 F#5.4 D5.4",
              {{0, 2, 0},
               {2, 2, 12},
               {4, 2, 0},
               {6, 2, 12},
               {8, 2, 7},
               {10, 2, 19},
               {12, 2, 0},
               {14, 2, 12}},
              {0, 8, 10},
              {4, 12},
              1};
  out.WriteSound("ingame_music", Arranger(ingame).Render());
}

}  // namespace assetgen
