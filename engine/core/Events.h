#pragma once
// Plain payloads of the physics hooks. Core defines them so that components can take contact and
// trigger events without the core knowing the physics engine that raises them.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Object;
class Component;

/// A physics contact that began during the last step, as seen from one of its two objects.
struct Collision2D {
  Handle<Object> other;           // the other object
  Handle<Component> otherCollider;  // the other object's collider component
  Vec2 otherVelocity;             // the other body's velocity when the contact was reported
  Vec2 relativeVelocity;          // other velocity minus own velocity, at that moment
  Vec2 point;                     // a world contact point
  Vec2 normal;                    // from this object towards the other
};

/// A trigger area entered, as seen from one of its two objects.
struct Trigger2D {
  Handle<Object> other;
  Handle<Component> otherCollider;
};

}  // namespace engine
