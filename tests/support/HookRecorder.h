#pragma once
// A component that writes every hook it receives into one journal shared by all recorders, so a
// single list shows the order of hooks across a whole tree: "Parent.Awake", "Child.OnEnable"...
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace kstest {

class HookRecorder : public engine::Component {
 public:
  /// Name written before each hook; the object's name when empty.
  std::string label;
  /// Per-frame hooks flood the journal; tests about them switch this on.
  bool recordUpdate = false;

  /// Every recorder's entries since the last StaticState::ResetAll.
  static std::vector<std::string>& Journal();
  /// The journal entries that end in ".<hook>", in order.
  static std::vector<std::string> EntriesOf(std::string_view hook);

  static void Reflect(engine::TypeBuilder<HookRecorder>& t);

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordUpdate) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnSceneLoaded() override { Note("OnSceneLoaded"); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }
  /// A named operation for delayed calls and messages.
  void Ping() { Note("Ping"); }

 private:
  void Note(std::string_view hook);
};

}  // namespace kstest
