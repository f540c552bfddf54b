#include "game/level/ReplaySession.h"

#include "engine/core/Log.h"

namespace game::ReplaySession {

// Placeholder until playback lands: nothing plays.
void Start(engine::World&, ShotRecord record, ReplayKind) {
  engine::Log::Warning("replays are not playable yet (level " + std::to_string(record.level) + ")");
}
bool Active() { return false; }
ReplayKind Kind() { return ReplayKind::BestRun; }
void Stop(engine::World&) {}

}  // namespace game::ReplaySession
