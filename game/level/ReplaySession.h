#pragma once
// Playing a recorded run of a level: the player's own best run from the complete page, a code
// another copy of the game made, or the solver's solution shown as the last hint. The session
// loads the level and feeds the record's pointer events to the launcher at their frames, with
// the record's assists in force; the player's own presses do not aim meanwhile, and a tap ends
// the session. A level played in a session completes nothing and opens nothing: no counts,
// stars, best runs or unlocks are written.
//
// How a session ends:
//   won          BestRun and Code show the level's complete page again (it writes nothing while
//                the session is active); a Demo restarts the level for the player
//   not won      (every recorded throw spent with no goal, or the level failed) and
//   tapped       BestRun goes back to the complete page, Code to the scene the code was entered
//                on, Demo restarts the level
// A BestRun or Code session stays active while its complete page is up, and ends when the
// player leaves that page (any scene load, or Stop).
#include <cstdint>
#include <string>

#include "game/common/ShotRecord.h"

namespace engine {
class World;
}

namespace game {

enum class ReplayKind { BestRun, Code, Demo };

/// How the last session ended; Playing while one plays, None before any.
enum class ReplayEnd { None, Playing, Won, NotWon, Tapped };

namespace ReplaySession {

/// Why the record cannot be played in this world ("" when it can): a screen of another size
/// would aim at other world points, and a level number no scene has cannot load.
std::string Refusal(engine::World& world, const ShotRecord& record);
/// Loads the record's level from its start and plays the record on it. A record Refusal names
/// a reason for is not played (the reason is logged as a warning).
void Start(engine::World& world, ShotRecord record, ReplayKind kind);
/// A session is playing (from its load until it ends), or its complete page is up.
bool Active();
/// The recorded throws are still being fed (Active, and the level's end not yet reached).
bool Playing();
/// The kind of the session playing; meaningless when none is.
ReplayKind Kind();
/// Ends the session where it is: the player's own pointer and assists are back.
void Stop(engine::World& world);
/// How the last session ended.
ReplayEnd LastEnd();
/// The throws of the record played so far.
int ThrowsPlayed();
/// The record of the session (empty when none is active).
const ShotRecord& Record();
/// The points a complete page shows for the session: the replay's own when it won, the
/// record's (the win it recorded) when it was cut short.
int ShownScore(int scoreInStore);
/// The seed the record's level started its random numbers from.
uint32_t Seed();

// --- the level's bookkeeper reports to the session ---------------------------------------------
/// A level scene has just loaded (its bookkeeper woke). The session's own load starts the
/// playback; any other load while a session is active ends it.
void LevelLoaded(engine::World& world);
/// The level reached an ending (won or failed) at the moment its result page would show. True
/// when the session has taken the ending over: the bookkeeper then shows nothing itself.
bool LevelEnded(engine::World& world, bool won);

}  // namespace ReplaySession
}  // namespace game
