#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float Ease(EaseType type, float t) {
  t = Clamp01(t);
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::EaseOutExpo:
      // 2^-10t never quite reaches zero, so the end is pinned to land exactly.
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case EaseType::EaseOutBack: {
      constexpr float overshoot = 1.70158f;
      float u = t - 1;
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case EaseType::EaseInOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::EaseOutQuad:
      return 1 - (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace engine
