#pragma once
// Tween requests: an object's scale or position animated along an easing curve, in scaled time
// (a time scale of 0 freezes them). Advanced once a frame after the per-frame hooks.
//
// A from-request shows its start value at once, even while its delay runs, and ends at the value
// the object had when asked: pages grow in to the size the scene gives them. A to-request starts
// from wherever the object is when its delay ends. A new request on the same property of the same
// object replaces the running one; a from-request then ends where the replaced one was heading,
// so a page re-opened mid-animation still grows to its scene size.
//
// Reduced motion: while the query set with SetReducedMotionQuery answers true, a request made
// then keeps its delay but takes no time: the object shows its start value through the delay
// and its end value from then on, never a bounce or a slide in between. The engine knows nothing
// of why; whoever owns the player's settings answers the query, asked at each request so a
// change holds from the next one.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;

using TweenId = uint64_t;  // 0 is never a request

class TweenSystem : public System {
 public:
  /// Answers whether motion is to be cut short now; nullptr (the default) never cuts it.
  using ReducedMotionQuery = bool (*)();
  static void SetReducedMotionQuery(ReducedMotionQuery query);
  /// What the query answers now (false without one).
  static bool ReducedMotion();

  /// Grows or shrinks the local scale from `from` to the current one over `duration` seconds,
  /// after `delay` seconds.
  TweenId ScaleFrom(Object& object, Vec3 from, double duration, double delay = 0,
                    EaseType ease = EaseType::Linear);
  /// Scales from the local scale at the end of the delay to `to`.
  TweenId ScaleTo(Object& object, Vec3 to, double duration, double delay = 0,
                  EaseType ease = EaseType::Linear);
  /// Moves from the position at the end of the delay to `to` (local coordinates when `local`,
  /// else world).
  TweenId MoveTo(Object& object, Vec3 to, double duration, double delay = 0,
                 EaseType ease = EaseType::Linear, bool local = false);
  /// Moves from `from` to the current position (local coordinates when `local`, else world).
  TweenId MoveFrom(Object& object, Vec3 from, double duration, double delay = 0,
                   EaseType ease = EaseType::Linear, bool local = false);

  /// Stops a request where it is; the object keeps its current value.
  void Cancel(TweenId id);
  /// Stops every request on the object where it is.
  void CancelAll(const Object& object);
  /// True while the object has a request waiting or running.
  bool IsTweening(const Object& object) const;
  bool IsRunning(TweenId id) const;
  /// Requests waiting or running.
  size_t Count() const { return requests_.size(); }

  void LateUpdate(World& world) override;

 private:
  enum class Property { Scale, Position };
  struct Request {
    TweenId id = 0;
    Handle<Object> target;
    Property property = Property::Scale;
    bool local = true;
    bool fromRequest = false;
    bool begun = false;  // a to-request takes its start value when its delay ends
    Vec3 from, to;
    double askedAt = 0;  // scaled seconds
    double delay = 0, duration = 0;
    EaseType ease = EaseType::Linear;
  };
  TweenId Add(Object& object, Property property, bool local, bool fromRequest, Vec3 value,
              double duration, double delay, EaseType ease);
  /// Moves the request along to scaled time `now`; false once it has ended.
  bool Advance(Request& request, double now);
  static Vec3 Read(Object& object, Property property, bool local);
  static void Write(Object& object, Property property, bool local, Vec3 value);

  std::vector<Request> requests_;
  TweenId nextId_ = 1;
};

}  // namespace engine
