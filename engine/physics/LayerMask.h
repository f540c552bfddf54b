#pragma once
// Layer masks for physics queries and ray picking: bit i stands for an object's layer i (0..31).
#include <cstdint>

namespace engine {

/// Every layer.
inline constexpr int kAllLayers = -1;
/// The layer that rays skip unless a mask names it on purpose.
inline constexpr int kIgnoreRaycastLayer = 2;
/// Every layer but the one rays skip by default.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

/// True when `layer` (0..31) is one of the mask's layers; false for layers out of range.
inline bool LayerInMask(int layer, int mask) {
  if (layer < 0 || layer > 31) return false;
  return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

}  // namespace engine
