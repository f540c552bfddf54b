/*
 * Spawns pipe pieces in an endless chain: wait, choose a template name, make the copy, then start
 * the same sequence afresh. A bad index or a failed copy returns before the restart, which ends
 * the chain for good.
 */
#include "game/gadgets/PipeUpLoader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "game/gadgets/GameTimeWait.h"
#include "game/gadgets/SpawnedCopy.h"

namespace game {

void PipeUpLoader::Reflect(engine::TypeBuilder<PipeUpLoader>& t) {
  t.Field("prefab", &PipeUpLoader::prefab);
  t.Field("timeToWait", &PipeUpLoader::timeToWait);
  t.Field("destroyingTime", &PipeUpLoader::destroyingTime);
  t.Field("shouldRandom", &PipeUpLoader::shouldRandom);
  t.Field("prefObj", &PipeUpLoader::prefObj);
  t.Field("randomRanMin", &PipeUpLoader::randomRanMin);
  t.Field("randomRanMax", &PipeUpLoader::randomRanMax);
}

void PipeUpLoader::Start() { StartSequence(LoadPipes()); }

engine::Task PipeUpLoader::LoadPipes() {
  auto wait = WaitGameTime(world().time(), timeToWait);
  co_await std::move(wait);
  std::string field = "prefab";
  std::string name = prefab;
  if (shouldRandom) {
    // With randomRanMin 0 and randomRanMax 3 the pick is 0, 1 or 2, so prefObj needs at least
    // three entries.
    const int k = world().random().Range(randomRanMin, randomRanMax);
    if (k < 0 || static_cast<size_t>(k) >= prefObj.size()) {
      ReportSpawnerFault(*this, "PipeUpLoader",
                         "prefObj has no entry " + std::to_string(k) + " (it holds " +
                             std::to_string(prefObj.size()) + ")");
      co_return;
    }
    field = "prefObj entry " + std::to_string(k);
    name = prefObj[k];
  }
  // SpawnCopy takes a negative lifetime as never destroy; the clamp turns a destroyingTime of -1
  // into 0 s, so pieces do not pile up.
  if (!SpawnCopy(*this, "PipeUpLoader", field, name, transform().position(),
                 std::max(0.0f, destroyingTime)))
    co_return;
  StartSequence(LoadPipes());
}

}  // namespace game
