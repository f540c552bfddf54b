#pragma once
// Playing a recorded run of a level: the player's own best run from the complete page, a code
// another copy of the game made, or the solver's solution shown as the last hint. The session
// loads the level and feeds the record's pointer events to the launcher at their frames, with
// the record's assists in force; the player's own presses do not aim meanwhile, and a tap ends
// the session. A level played in a session completes nothing and opens nothing: no counts,
// stars, best runs or unlocks are written.
#include "game/common/ShotRecord.h"

namespace engine {
class World;
}

namespace game {

enum class ReplayKind { BestRun, Code, Demo };

namespace ReplaySession {

/// Loads the record's level from its start and plays the record on it.
void Start(engine::World& world, ShotRecord record, ReplayKind kind);
/// A session is playing (from its load until it ends).
bool Active();
/// The kind of the session playing; meaningless when none is.
ReplayKind Kind();
/// Ends the session where it is.
void Stop(engine::World& world);

}  // namespace ReplaySession
}  // namespace game
