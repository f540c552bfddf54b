#pragma once
// Easing curves: how far along its way a tween is (0..1) for how far along its time it is (0..1).
namespace engine {

enum class EaseType {
  Linear,
  EaseOutExpo,    // fast start, long gentle landing: slides into place
  EaseOutBack,    // overshoots a little and settles: buttons popping in
  EaseInOutQuad,  // gentle at both ends: page moves
  EaseOutQuad,    // a softer landing than linear
};

/// The curve's value at `t` in 0..1 (t is clamped); 0 at 0 and 1 at 1 for every curve.
float Ease(EaseType type, float t);

}  // namespace engine
