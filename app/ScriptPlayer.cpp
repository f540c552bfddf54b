#include "app/ScriptPlayer.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace app {
namespace {

// Frame start times are multiples of the frame time; an event written at one of them must not
// slip to the next frame through rounding.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, RunHooks hooks)
    : events_(std::move(events)), hooks_(std::move(hooks)) {}

void ScriptPlayer::Add(ScriptEvent event) {
  auto at = std::upper_bound(added_.begin() + static_cast<std::ptrdiff_t>(nextAdded_), added_.end(),
                             event.time, [](double t, const ScriptEvent& e) { return t < e.time; });
  added_.insert(at, std::move(event));
}

std::optional<double> ScriptPlayer::NextScriptTime() const {
  if (waiting_ || next_ >= events_.size()) return std::nullopt;
  return base_ + events_[next_].time;
}

bool ScriptPlayer::ApplyDue(double frameStart, engine::World& world, engine::InputSystem& input) {
  if (releaseTap_) {
    Pointer(ScriptAction::Up, {}, input);
    releaseTap_ = false;
  }
  const double due = frameStart + kTimeTolerance;
  for (;;) {
    // The launcher is asked once its state is that of the frame before: a throw written after
    // the wait goes down in the first frame the launcher can take it.
    if (waiting_ && (!hooks_.launcherReady || hooks_.launcherReady(world))) {
      waiting_ = false;
      base_ = frameStart;
    }
    const std::optional<double> script = NextScriptTime();
    const bool scriptDue = script && *script <= due;
    const bool addedDue = nextAdded_ < added_.size() && added_[nextAdded_].time <= due;
    if (!scriptDue && !addedDue) return true;
    // Script events go first on a tie: an added event sits after those of its time.
    if (scriptDue && (!addedDue || *script <= added_[nextAdded_].time)) {
      const ScriptEvent& e = events_[next_++];
      if (e.action == ScriptAction::WaitReady) {
        waiting_ = true;
        continue;
      }
      if (!Apply(e, world, input)) return false;
    } else if (!Apply(added_[nextAdded_++], world, input)) {
      return false;
    }
  }
}

bool ScriptPlayer::Apply(const ScriptEvent& e, engine::World& world, engine::InputSystem& input) {
  switch (e.action) {
    case ScriptAction::Down:
    case ScriptAction::Move:
    case ScriptAction::Up:
      Pointer(e.action, e.point, input);
      break;
    case ScriptAction::Tap:
      Tap(e, world, input);
      break;
    case ScriptAction::Touches:
      input.SetTouches(e.count);
      break;
    case ScriptAction::SecondaryDown:
      input.SecondaryDown(e.point.x, e.point.y);
      break;
    case ScriptAction::SecondaryUp:
      input.SecondaryUp();
      break;
    case ScriptAction::Back:
      input.BackKey();
      break;
    case ScriptAction::Pause:
      input.AppPause();
      break;
    case ScriptAction::Resume:
      input.AppResume();
      break;
    case ScriptAction::Dump:
      Dump(e, world);
      break;
    case ScriptAction::Screenshot:
      Screenshot(e, world);
      break;
    case ScriptAction::Quit:
      engine::Log::Debug("input script: quit (line " + std::to_string(e.line) + ")");
      return false;
    case ScriptAction::WaitReady:
      break;
  }
  return true;
}

void ScriptPlayer::Tap(const ScriptEvent& e, engine::World& world, engine::InputSystem& input) {
  std::optional<engine::Vec2> at;
  if (hooks_.locate) at = hooks_.locate(world, e.text);
  if (!at) {
    engine::Log::Error("tap: cannot locate '" + e.text + "'");
    return;
  }
  // The resolver answers in engine pixels; the pointer is fed as a screen is read, top left.
  Pointer(ScriptAction::Down, input.FlipY(*at), input);
  releaseTap_ = true;
}

void ScriptPlayer::Pointer(ScriptAction action, engine::Vec2 topLeft, engine::InputSystem& input) {
  if (pointerSink_) {
    pointerSink_(action, topLeft);
    return;
  }
  if (action == ScriptAction::Down) input.PointerDown(topLeft.x, topLeft.y);
  if (action == ScriptAction::Move) input.PointerMove(topLeft.x, topLeft.y);
  if (action == ScriptAction::Up) input.PointerUp();
}

void ScriptPlayer::Dump(const ScriptEvent& e, engine::World& world) {
  std::filesystem::path path(e.text);
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << world.Dump().dump(2) << "\n";
  out.close();
  if (!out) {
    engine::Log::Error("dump: cannot write '" + e.text + "'");
    return;
  }
  engine::Log::Debug("dump: wrote '" + e.text + "'");
}

void ScriptPlayer::Screenshot(const ScriptEvent& e, engine::World& world) {
  if (!hooks_.screenshot) {
    engine::Log::Warning("screenshot '" + e.text +
                         "': screenshots need a renderer, which this build does not have yet");
    return;
  }
  hooks_.screenshot(world, e.text);
}

}  // namespace app
