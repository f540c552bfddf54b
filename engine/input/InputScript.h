#pragma once
// Input scripts: a run's input written down, one event a line, so that a headless run plays the
// same game every time. A throw is best written after a "wait ready": the launcher takes input
// 3 s after the first level of a run starts and at once in later ones, and a throw after a miss
// waits for the clean-up, so times counted from that moment replay the same however the level
// was reached.
//
//   # comment                      blank lines and everything after a "#" word are ignored
//   0.5  down 640 400              primary pointer down at top-left pixel (640, 400)
//   0.6  move 600 420
//   0.7  up
//   1.0  tap PlayButton            press and release at the centre of a UI element or object
//   2.0  touches 3                 three touches on the screen (0 lifts them)
//   2.5  button1 down 100 100      secondary mouse button
//   2.6  button1 up
//   3.0  key back
//   3.5  app pause                 / app resume
//   4.0  dump state.json           the live scene tree as JSON
//   4.0  screenshot shot.png
//   5.0  quit
//   6.0  wait ready                the lines below wait until the launcher accepts input
//   0.0  down 500 400              and count their times from that frame
//
// An event applies at the start of the first frame that starts at or after its time; events of
// one frame apply in file order. Times must not decrease from one line to the next, except that
// the times after a "wait ready" count from the frame the wait ended, starting again from 0.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ScriptAction {
  Down,
  Move,
  Up,
  Tap,
  Touches,
  SecondaryDown,
  SecondaryUp,
  Back,
  Pause,
  Resume,
  Dump,
  Screenshot,
  Quit,
  WaitReady
};

struct ScriptEvent {
  double time = 0;  // seconds since the run started, or since the last "wait ready" ended
  ScriptAction action = ScriptAction::Quit;
  Vec2 point;        // down, move, button1 down: top-left pixels
  int count = 0;     // touches
  std::string text;  // tap: the name; dump, screenshot: the path
  int line = 0;      // where it was written, for messages
};

/// A parsed script, or the first problem found ("<file>:<line>: <what is wrong>").
struct InputScript {
  std::vector<ScriptEvent> events;
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Parses script text; `fileLabel` names it in error messages.
InputScript ParseInputScript(std::string_view text, const std::string& fileLabel);
/// Reads and parses a script file.
InputScript LoadInputScript(const std::filesystem::path& file);

/// The script format as `kickshot --help` prints it.
std::string InputScriptFormatText();

}  // namespace engine
