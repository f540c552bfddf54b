#pragma once
// Plays an input script into a run: before each frame, every event due by the frame's start is
// fed to the input (or carried out: dump, screenshot, quit), in file order.
#include <cstddef>
#include <functional>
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

  /// Adds one event after every event of the same or an earlier time.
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
  bool finished() const { return next_ >= events_.size(); }

 private:
  bool Apply(const ScriptEvent& e, engine::World& world, engine::InputSystem& input);
  void Tap(const ScriptEvent& e, engine::World& world, engine::InputSystem& input);
  void Pointer(ScriptAction action, engine::Vec2 topLeft, engine::InputSystem& input);
  void Dump(const ScriptEvent& e, engine::World& world);
  void Screenshot(const ScriptEvent& e, engine::World& world);

  std::vector<ScriptEvent> events_;
  RunHooks hooks_;
  size_t next_ = 0;
  bool releaseTap_ = false;  // a tap pressed last frame lifts on this one
  PointerSink pointerSink_;
};

}  // namespace app
