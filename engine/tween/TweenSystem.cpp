/*
 * Keeps waiting and running requests in one list and moves them along from LateUpdate. The public
 * request calls funnel into Add, which settles the start and end values and drops an older request
 * on the same property. Advance then works out the value from the time passed since the request
 * was made, not from the previous frame's value, and a finished request leaves the list.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Scaled time is a sum of frame times; the slack lets a 0.5 s tween at 1/60 s frames land on
// frame 30 whichever way the sum rounds.
constexpr double kSlack = 1e-9;

// Shared by the TweenSystems of all worlds, not held per system.
TweenSystem::ReducedMotionQuery reducedMotionQuery = nullptr;
}  // namespace

void TweenSystem::SetReducedMotionQuery(ReducedMotionQuery query) { reducedMotionQuery = query; }

bool TweenSystem::ReducedMotion() { return reducedMotionQuery && reducedMotionQuery(); }

TweenId TweenSystem::ScaleFrom(Object& object, Vec3 from, double duration, double delay,
                               EaseType ease) {
  return Add(object, Property::Scale, true, true, from, duration, delay, ease);
}

TweenId TweenSystem::ScaleTo(Object& object, Vec3 to, double duration, double delay,
                             EaseType ease) {
  return Add(object, Property::Scale, true, false, to, duration, delay, ease);
}

TweenId TweenSystem::MoveTo(Object& object, Vec3 to, double duration, double delay, EaseType ease,
                            bool local) {
  return Add(object, Property::Position, local, false, to, duration, delay, ease);
}

TweenId TweenSystem::MoveFrom(Object& object, Vec3 from, double duration, double delay,
                              EaseType ease, bool local) {
  return Add(object, Property::Position, local, true, from, duration, delay, ease);
}

TweenId TweenSystem::Add(Object& object, Property property, bool local, bool fromRequest,
                         Vec3 value, double duration, double delay, EaseType ease) {
  Request r;
  r.id = nextId_++;
  r.target = &object;
  r.property = property;
  r.local = local;
  r.fromRequest = fromRequest;
  r.askedAt = object.world().time().time();
  r.delay = std::max(0.0, delay);
  // Cut short, the request still waits out its delay, so what appears one after another keeps
  // its order; it just lands at once.
  r.duration = ReducedMotion() ? 0.0 : std::max(0.0, duration);
  r.ease = ease;
  // Must be read before the from value is written further down, or the request would end where it
  // starts.
  Vec3 current = Read(object, property, local);
  // Add is the only place that grows the list, so at most one request matches. A local and a world
  // move count as the same property and replace each other.
  auto replaced = std::find_if(requests_.begin(), requests_.end(), [&](const Request& o) {
    return o.target == &object && o.property == property;
  });
  if (replaced != requests_.end()) {
    // A page growing from 0 to 1 and asked again at 0.4 must end at 1, not 0.4. The old end is
    // usable only in the same space; otherwise the current value stands.
    if (replaced->local == local) current = replaced->to;
    requests_.erase(replaced);
  }
  if (fromRequest) {
    r.from = value;
    r.to = current;
    // Keeps Advance from overwriting the given start with what it reads when the delay ends.
    r.begun = true;
    Write(object, property, local, value);
  } else {
    r.to = value;
  }
  requests_.push_back(r);
  return r.id;
}

bool TweenSystem::Advance(Request& r, double now) {
  Object* object = r.target.Get();
  if (!object || object->destroyed()) return false;
  // Asked at 2.0 with delay 0.5 and duration 1, at time 2.75 this gives 0.25, so t is 0.25 and
  // EaseOutQuad yields 0.4375.
  double elapsed = now - r.askedAt - r.delay;
  if (elapsed < -kSlack) return true;
  if (!r.begun) {
    r.from = Read(*object, r.property, r.local);
    r.begun = true;
  }
  // A zero duration is done as soon as the delay is over, so the division below never sees zero.
  bool done = elapsed >= r.duration - kSlack;
  float t = done ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / r.duration);
  // The last step writes the end value itself, free of rounding from the curve or Lerp.
  Write(*object, r.property, r.local, done ? r.to : Lerp(r.from, r.to, Ease(r.ease, t)));
  return !done;
}

void TweenSystem::LateUpdate(World& world) {
  double now = world.time().time();
  // The predicate does the work: it runs once per request, moving it along and reporting whether
  // to drop it.
  std::erase_if(requests_, [&](Request& r) { return !Advance(r, now); });
}

void TweenSystem::Cancel(TweenId id) {
  std::erase_if(requests_, [id](const Request& r) { return r.id == id; });
}

void TweenSystem::CancelAll(const Object& object) {
  std::erase_if(requests_, [&](const Request& r) { return r.target.Get() == &object; });
}

bool TweenSystem::IsTweening(const Object& object) const {
  return std::any_of(requests_.begin(), requests_.end(),
                     [&](const Request& r) { return r.target.Get() == &object; });
}

bool TweenSystem::IsRunning(TweenId id) const {
  return std::any_of(requests_.begin(), requests_.end(),
                     [id](const Request& r) { return r.id == id; });
}

Vec3 TweenSystem::Read(Object& object, Property property, bool local) {
  Transform& t = object.transform();
  if (property == Property::Scale) return t.localScale;
  return local ? t.localPosition : t.position();
}

void TweenSystem::Write(Object& object, Property property, bool local, Vec3 value) {
  Transform& t = object.transform();
  if (property == Property::Scale)
    t.localScale = value;
  else if (local)
    t.localPosition = value;
  else
    t.SetPosition(value);
}

}  // namespace engine
