#pragma once
// Plays an input script into a run: before each frame, every event due by the frame's start is
// fed to the input (or carried out: dump, screenshot, quit), in file order. A "wait ready" holds
// the script until the run's launcher takes input (the hooks' probe, asked at each frame start);
// the times after it count from the start of that frame.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/InputScript.h"
#include "app/RunHooks.h"

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace app {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events = {}, RunHooks hooks = {});

  /// Adds one event at a time since the run started (a timed screenshot), after every event of
  /// the same or an earlier time; a "wait ready" in the script does not move it.
  void Add(ScriptEvent event);
  /// Applies every event due by a frame starting `frameStart` seconds into the run. Returns
  /// false once a `quit` has been applied.
  bool ApplyDue(double frameStart, engine::World& world, engine::InputSystem& input);
  /// Where the pointer's down, move and up (taps included) go instead of straight into the
  /// input: a window run hands them to the platform's event queue so they arrive as the mouse
  /// does. Points are pixels from the top left.
  using PointerSink = std::function<void(ScriptAction action, engine::Vec2 topLeft)>;
  void RoutePointerThrough(PointerSink sink) { pointerSink_ = std::move(sink); }
  /// Every event has been applied.
  bool finished() const {
    return !waiting_ && next_ >= events_.size() && nextAdded_ >= added_.size();
  }
  /// Seconds since the run started at which the script's current stretch began: 0, or the start
  /// of the frame in which the last "wait ready" ended.
  double sectionStart() const { return base_; }

 private:
  bool Apply(const ScriptEvent& e, engine::World& world, engine::InputSystem& input);
  void Tap(const ScriptEvent& e, engine::World& world, engine::InputSystem& input);
  void Pointer(ScriptAction action, engine::Vec2 topLeft, engine::InputSystem& input);
  void Dump(const ScriptEvent& e, engine::World& world);
  // When the script's next event is due in a run's seconds; nothing while a wait holds it.
  std::optional<double> NextScriptTime() const;
  void Screenshot(const ScriptEvent& e, engine::World& world);

  std::vector<ScriptEvent> events_;  // the script: times count from `base_`
  std::vector<ScriptEvent> added_;   // times count from the run's start
  RunHooks hooks_;
  size_t next_ = 0, nextAdded_ = 0;
  double base_ = 0;
  bool waiting_ = false;     // a "wait ready" is due and the launcher has not taken input yet
  bool releaseTap_ = false;  // a tap pressed last frame lifts on this one
  PointerSink pointerSink_;
};

}  // namespace app
