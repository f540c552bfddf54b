#pragma once

#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

/// Audio samples at 44100 Hz, -1..1, interleaved when there are two channels.
struct Sound {
  int channels = 1;
  std::vector<float> samples;
};

}  // namespace assetgen
