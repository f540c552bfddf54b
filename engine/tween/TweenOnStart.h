#pragma once
// An entrance written in scene data: when the object starts, it grows in from a scale or slides
// in from a position to the scale and place the scene gives it.
//
//   {"type": "TweenOnStart", "kind": "scaleFrom", "from": [0, 0], "duration": 0.6,
//    "delay": 0.2, "ease": "EaseOutBack"}
//
// "moveFrom" takes `from` as a local position, as the scene file writes positions. Either way z
// is left as it is: depth stays depth and a flat picture keeps its z scale. Ease names: Linear,
// EaseOutExpo, EaseOutBack, EaseInOutQuad, EaseOutQuad.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

enum class TweenOnStartKind { ScaleFrom, MoveFrom };

class TweenOnStart : public Component {
 public:
  TweenOnStartKind kind = TweenOnStartKind::ScaleFrom;
  /// Where the object starts: a scale, or a local position.
  Vec2 from;
  /// Scaled seconds.
  float duration = 0.5f;
  float delay = 0;
  EaseType ease = EaseType::Linear;

  static void Reflect(TypeBuilder<TweenOnStart>& t);

  /// The request made when the object started; 0 before that, or in a world without tweens.
  TweenId request() const { return request_; }

  void Start() override;

 private:
  TweenId request_ = 0;
};

}  // namespace engine
