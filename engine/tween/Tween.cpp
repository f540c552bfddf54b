/*
 * Forwards each request to the TweenSystem of the object's world and returns the request's id, or
 * 0 where that world has no such system. In that case the to-requests write their end value on the
 * spot and the from-requests leave the object alone, so duration, delay and ease play no part.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

TweenSystem* Tween::SystemOf(const Object& object) {
  return object.world().GetSystem<TweenSystem>();
}

TweenId Tween::ScaleFrom(Object& object, Vec3 from, double duration, double delay, EaseType ease) {
  if (TweenSystem* system = SystemOf(object))
    return system->ScaleFrom(object, from, duration, delay, ease);
  return 0;  // the object already holds the value a from-request ends at
}

TweenId Tween::ScaleTo(Object& object, Vec3 to, double duration, double delay, EaseType ease) {
  if (TweenSystem* system = SystemOf(object))
    return system->ScaleTo(object, to, duration, delay, ease);
  object.transform().localScale = to;
  return 0;
}

TweenId Tween::MoveTo(Object& object, Vec3 to, double duration, double delay, EaseType ease,
                      bool local) {
  if (TweenSystem* system = SystemOf(object))
    return system->MoveTo(object, to, duration, delay, ease, local);
  // The same choice of space as TweenSystem::Write makes, so the target means the same place with
  // or without a system.
  if (local)
    object.transform().localPosition = to;
  else
    object.transform().SetPosition(to);
  return 0;
}

TweenId Tween::MoveFrom(Object& object, Vec3 from, double duration, double delay, EaseType ease,
                        bool local) {
  if (TweenSystem* system = SystemOf(object))
    return system->MoveFrom(object, from, duration, delay, ease, local);
  return 0;
}

void Tween::Stop(Object& object) {
  if (TweenSystem* system = SystemOf(object)) system->CancelAll(object);
}

// False in a world without a system, since no request can be pending there.
bool Tween::IsTweening(const Object& object) {
  TweenSystem* system = SystemOf(object);
  return system && system->IsTweening(object);
}

}  // namespace engine
