#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Sound.h"

namespace assetgen {

/// The bytes of a 16-bit PCM RIFF/WAVE file at 44100 Hz; samples beyond -1..1 are clipped.
std::vector<uint8_t> EncodeWav(const Sound& sound);

}  // namespace assetgen
