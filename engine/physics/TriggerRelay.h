#pragma once
// Turns a trigger area into an event a level designer wires up in data: when something enters a
// trigger collider on this object (only objects tagged `tag`, when one is given), the relay sends
// `message` to every target object (as Object::SendMessage) and calls its `onEnter` bindings.
//
//   {"type": "TriggerRelay", "tag": "ball", "message": "Break",
//    "targetPaths": ["Bridge/Link4"], "onEnter": [{"target": "Cheer", "operation": "Play"}]}
//
// `targets` are object references resolved when the scene loads. `targetPaths` are looked up
// each time the relay fires, from the scene roots ("Bridge/Link4"), for objects that only exist
// once the scene runs: a rope's links are built when the rope starts. The operation "Fire" does
// what an entry does, so a button or a delayed call can set the same chain off.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class TriggerRelay : public Component {
 public:
  /// Only objects with this tag set the relay off; empty: anything that enters.
  std::string tag;
  /// The operation sent to each target; empty: none.
  std::string message;
  std::vector<Handle<Object>> targets;
  std::vector<std::string> targetPaths;
  /// Called in order each time the relay fires, after the message went out.
  std::vector<Binding> onEnter;
  /// Fires on the first entry only.
  bool once = false;

  static void Reflect(TypeBuilder<TriggerRelay>& t);

  /// Sends the message and calls the bindings, as an entry does (a disabled relay, or a used-up
  /// one-shot, does nothing).
  void Fire();
  /// How many times the relay has fired.
  int timesFired() const { return timesFired_; }

  void OnTriggerEnter2D(const Trigger2D& trigger) override;

 private:
  bool CanFire() const;
  void Relay();
  void SendTo(Object& target);
  // The live object at a path from the scene roots; nullptr when there is none.
  Object* FindByPath(const std::string& path) const;

  int timesFired_ = 0;
};

}  // namespace engine
