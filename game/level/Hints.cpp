/*
 * Turns a level's winning script into data that the hints can show. LoadSolution finds and parses
 * the file, and SolutionFromScript makes one pass over its events, building the shot record and
 * the first throw's pull together. Both results stay in the solver's screen pixels until
 * PullOnScreen or RecordOnScreen converts them. A missing file, a parse error or a script without
 * a usable first throw comes back as an empty optional.
 */
#include "game/level/Hints.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Levels.h"
#include "game/common/Stars.h"
#include "game/level/HintKeys.h"
#include "game/level/ReplaySession.h"

namespace game::hints {

void CountFailPage(engine::World& world) {
  // Active also covers a replay's loading and result phases, so a failed page opened during those
  // is not counted either.
  if (ReplaySession::Active()) return;
  engine::Prefs* prefs = engine::Prefs::Instance();
  const std::optional<int> level = LevelInPlay(world);
  if (!prefs || !level) return;
  prefs->SetInt(FailPagesKey(*level), FailPagesShown(*prefs, *level) + 1);
}

std::optional<Solution> SolutionFromScript(const engine::InputScript& script, int globalLevel) {
  Solution solution;
  solution.record.level = globalLevel;
  solution.record.screenWidth = kSolutionScreenWidth;
  solution.record.screenHeight = kSolutionScreenHeight;
  // Pointer events before the first "wait ready" belong to no throw: the launcher would not
  // take them.
  ShotThrow* current = nullptr;
  engine::Vec2 pointer;
  engine::Vec2 firstDown;
  bool firstDone = false;
  for (const engine::ScriptEvent& e : script.events) {
    using A = engine::ScriptAction;
    if (e.action == A::WaitReady) {
      solution.record.throws.emplace_back();
      // Taken anew for every throw, since emplace_back may move the earlier ones and leave an old
      // pointer dangling.
      current = &solution.record.throws.back();
      continue;
    }
    if (!current) continue;
    ShotEvent shot;
    // Seconds become the nearest whole frame: 0.25 s gives frame 15.
    shot.frame = static_cast<int>(std::lround(e.time * kRecordFramesPerSecond));
    if (e.action == A::Down || e.action == A::Move) {
      // Kept across events because a release uses the last position for its own x and y.
      pointer = e.point;
      shot.kind = e.action == A::Down ? ShotEvent::Kind::Down : ShotEvent::Kind::Move;
      if (e.action == A::Down && solution.record.throws.size() == 1) firstDown = pointer;
    } else if (e.action == A::Up) {
      shot.kind = ShotEvent::Kind::Up;
      if (solution.record.throws.size() == 1 && !firstDone) {
        solution.firstPull = pointer - firstDown;
        firstDone = true;
      }
    } else {
      continue;  // a quit, a dump, a screenshot: not the player's hand
    }
    shot.x = pointer.x;
    shot.y = pointer.y;
    current->events.push_back(shot);
  }
  // A wait with no pointer events after it leaves an empty throw. These go only after the loop,
  // while nothing uses `current` any more.
  std::erase_if(solution.record.throws, [](const ShotThrow& t) { return t.events.empty(); });
  if (!firstDone) return std::nullopt;
  return solution;
}

std::optional<Solution> LoadSolution(const engine::Content& content, int globalLevel) {
  const std::optional<std::filesystem::path> file =
      content.Find("solutions", LevelSceneName(globalLevel), {".txt"});
  if (!file) return std::nullopt;
  const engine::InputScript script = engine::LoadInputScript(*file);
  if (!script.ok()) {
    engine::Log::Warning("hints: " + script.error);
    return std::nullopt;
  }
  std::optional<Solution> solution = SolutionFromScript(script, globalLevel);
  if (!solution) engine::Log::Warning("hints: " + file->string() + " holds no throw");
  return solution;
}

engine::Vec2 PullOnScreen(engine::Vec2 pull, int width, int height) {
  // On 1920 x 1080 the ratios are 1.5 and 1.35, so a pull of 100 pixels becomes 135.
  const float scale = std::min(static_cast<float>(width) / kSolutionScreenWidth,
                               static_cast<float>(height) / kSolutionScreenHeight);
  return pull * scale;
}

ShotRecord RecordOnScreen(const ShotRecord& record, int width, int height) {
  ShotRecord out = record;
  out.screenWidth = width;
  out.screenHeight = height;
  // The record's own size is the divisor here, so it must not be zero.
  const float sx = static_cast<float>(width) / static_cast<float>(record.screenWidth);
  const float sy = static_cast<float>(height) / static_cast<float>(record.screenHeight);
  const float scale = std::min(sx, sy);
  for (ShotThrow& t : out.throws) {
    if (t.events.empty()) continue;
    // Copied before the loop, which overwrites the first event too. Every later point is measured
    // from this one.
    const engine::Vec2 pressed{t.events.front().x, t.events.front().y};
    const engine::Vec2 pressedHere{pressed.x * sx, pressed.y * sy};
    for (ShotEvent& e : t.events) {
      // From 1280 x 800 to 1920 x 1080, a press at (200, 400) lands at (300, 540), and a move to
      // (100, 400) lands at (165, 540): the press scales per axis, the travel by 1.35 both ways.
      const engine::Vec2 at = pressedHere + (engine::Vec2{e.x, e.y} - pressed) * scale;
      e.x = at.x;
      e.y = at.y;
    }
  }
  return out;
}

std::string ButtonLabel(int taken) {
  // With all 3 steps taken the sum is 4, and the clamp brings it back to 3.
  const int next = std::clamp(taken + 1, 1, kSteps);
  return "Hint " + std::to_string(next) + " of " + std::to_string(kSteps);
}

}  // namespace game::hints
