/*
 * Suspends a sequence for game time: positive waits go to the scheduler, others watch the clock
 * frame by frame.
 */
#include "game/gadgets/GameTimeWait.h"

namespace game {

engine::Task WaitGameTime(const engine::Time& time, double seconds) {
  if (seconds > 0) {
    co_await engine::Wait(seconds);
    co_return;
  }
  const double from = time.time();
  do co_await engine::NextFrame();
  while (time.time() <= from);
}

}  // namespace game
