#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/AssetWriter.h"

namespace assetgen {

/// One note of a written-out line: start and length in sixteenth steps, pitch as MIDI number.
struct ScoreNote {
  int step = 0;
  int length = 0;
  float midi = 0;
};

/// Reads a line like "E5.2 G5.2 r.4 F#5.4": note name and octave (or r for a rest), then its
/// length in sixteenth steps. Throws std::invalid_argument on a word it cannot read.
std::vector<ScoreNote> ParseScore(const std::string& text);

/// Writes menu_music and ingame_music, seamless stereo loops from our own little sequencer.
void PaintMusic(AssetWriter& out);

}  // namespace assetgen
