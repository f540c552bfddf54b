#pragma once
// An engine module that takes part in the frame (input, physics, tweens, the ads SDK queue,
// rendering). The world calls each phase on every system, in the order the systems were added.
namespace engine {

class World;
class Object;

class System {
 public:
  virtual ~System() = default;
  /// Start of the frame, before Start hooks: sample input.
  virtual void EarlyUpdate(World&) {}
  /// Fixed physics steps for the frame's scaled time, and their contact events.
  virtual void FixedUpdate(World&) {}
  /// After Update hooks and the scheduler: queues that must run on the main thread, tweens.
  virtual void LateUpdate(World&) {}
  /// Draw the frame.
  virtual void Render(World&) {}
  /// An object is about to be removed from the world (end of frame or scene teardown).
  virtual void OnObjectRemoved(World&, Object&) {}
};

}  // namespace engine
