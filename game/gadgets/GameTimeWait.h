#pragma once
// A wait in game time that a pause also holds when it is 0 s long. The scheduler's own zero
// wait ends on the next frame even at time scale 0, so a spawner between two copies, or a
// pendulum flipping every frame, would keep going behind the pause page.
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace game {

/// Ends after `seconds` of game time; 0 or less: on the next frame in which game time moves.
/// Awaited as a child sequence: `auto wait = WaitGameTime(time, s); co_await std::move(wait);`.
engine::Task WaitGameTime(const engine::Time& time, double seconds);

}  // namespace game
