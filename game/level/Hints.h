#pragma once
// What a level's hints are made of: the count of its failed pages, and the solver's committed
// winning script for it (content/solutions/LevelN.txt, an input script), read as the first
// throw's pull and as a shot record the replay session can play.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "game/common/ShotRecord.h"

namespace engine {
class Content;
class World;
}  // namespace engine

namespace game::hints {

/// Counts one more showing of the failed page of the level in play (both flows' failed pages
/// call it as they open). A scene that is no numbered level, a run without a store and a level
/// played as a replay count nothing: only the player's own failures earn hints.
void CountFailPage(engine::World& world);

/// The screen the solver plays its scripts on, in pixels.
inline constexpr int kSolutionScreenWidth = 1280, kSolutionScreenHeight = 800;
/// Frames per second of a shot record.
inline constexpr int kRecordFramesPerSecond = 60;

struct Solution {
  /// The whole solution, one throw per "wait ready", for the demonstration.
  ShotRecord record;
  /// The first throw's pull: from where the pointer went down to where it was let go, in the
  /// script's top-left pixels of a 1280 x 800 screen (x right, y down).
  engine::Vec2 firstPull;
};

/// The solution in a parsed script for level `globalLevel`; nothing when the script holds no
/// throw (no "wait ready" followed by a press and a release).
std::optional<Solution> SolutionFromScript(const engine::InputScript& script, int globalLevel);

/// Reads and parses the level's solution from the content's "solutions" folder. Nothing when the
/// level ships none or its file is broken (logged as a warning naming the file).
std::optional<Solution> LoadSolution(const engine::Content& content, int globalLevel);

/// The pointer's travel in pixels of a screen `width` x `height` that makes the same throw as
/// `pull` made on the solver's 1280 x 800 screen. The level's camera is fitted so that 1280 x 800
/// of its view fits any screen, so pixel lengths scale with the smaller of the two ratios.
engine::Vec2 PullOnScreen(engine::Vec2 pull, int width, int height);

/// The solution's record as a player's hand would make it on a screen `width` x `height`: each
/// press lands where it lands on the solver's screen, scaled to this one, and the pointer then
/// travels the pull that throw needs here (PullOnScreen). A replay plays a record only on the
/// screen it was made on, so the demonstration is made for the screen it is shown on.
ShotRecord RecordOnScreen(const ShotRecord& record, int width, int height);

/// The pause page's hint button for a level with `taken` steps taken: the step it takes next
/// ("Hint 1 of 3"), and once all are taken the demonstration again ("Hint 3 of 3").
std::string ButtonLabel(int taken);

}  // namespace game::hints
