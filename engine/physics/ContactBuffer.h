#pragma once
// Collects the contacts and trigger entries that begin while Box2D steps, and delivers them to
// the components once the step is over. Box2D forbids changing its world inside its callbacks,
// and game handlers change it all the time (a goal destroys the ball, a balloon bursts).
#include <box2d/b2_world_callbacks.h>

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

class ContactBuffer : public b2ContactListener {
 public:
  /// Records the pair with both bodies' velocities as they are now.
  void BeginContact(b2Contact* contact) override;
  /// Calls OnCollisionEnter2D / OnTriggerEnter2D on the components of both objects of every
  /// recorded pair, oldest first, then forgets them. Pairs whose collider is gone are dropped.
  void Deliver();
  /// True when no pair waits for delivery.
  bool empty() const { return records_.empty(); }

 private:
  struct Record {
    Handle<Collider2D> a, b;
    Vec2 velocityA, velocityB;
    Vec2 point;
    Vec2 normal;  // from a towards b
    bool trigger = false;
  };
  static void DeliverCollision(const Record& r, bool fromA);
  static void DeliverTrigger(const Record& r, bool fromA);
  std::vector<Record> records_;
};

}  // namespace engine
