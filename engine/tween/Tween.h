#pragma once
// Tween requests reached from an object alone: the world's TweenSystem runs them. A world
// without one (a bare test world, a tool) gets no animation: the object takes its end value at
// once, which is where the animation would have left it.
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Object;

class Tween {
 public:
  /// See TweenSystem::ScaleFrom; durations and delays in scaled seconds.
  static TweenId ScaleFrom(Object& object, Vec3 from, double duration, double delay = 0,
                           EaseType ease = EaseType::Linear);
  /// See TweenSystem::ScaleTo.
  static TweenId ScaleTo(Object& object, Vec3 to, double duration, double delay = 0,
                         EaseType ease = EaseType::Linear);
  /// See TweenSystem::MoveTo.
  static TweenId MoveTo(Object& object, Vec3 to, double duration, double delay = 0,
                        EaseType ease = EaseType::Linear, bool local = false);
  /// See TweenSystem::MoveFrom.
  static TweenId MoveFrom(Object& object, Vec3 from, double duration, double delay = 0,
                          EaseType ease = EaseType::Linear, bool local = false);
  /// Stops every request on the object where it is.
  static void Stop(Object& object);
  /// True while the object has a request waiting or running.
  static bool IsTweening(const Object& object);

 private:
  static TweenSystem* SystemOf(const Object& object);
};

}  // namespace engine
