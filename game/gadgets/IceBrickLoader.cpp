#include "game/gadgets/IceBrickLoader.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/gadgets/GameTimeWait.h"
#include "game/gadgets/SpawnedCopy.h"

namespace game {

void IceBrickLoader::Reflect(engine::TypeBuilder<IceBrickLoader>&) {}

void IceBrickLoader::Start() { StartSequence(LoadAndDestroy()); }

engine::Task IceBrickLoader::LoadAndDestroy() {
  // The first brick comes on the next frame, not after a full wait: the chute is never seen
  // empty at the start of a level.
  auto nextFrame = WaitGameTime(world().time(), 0);
  co_await std::move(nextFrame);
  if (!SpawnCopy(*this, "IceBrickLoader", "template", kTemplate, transform().position(), kLifetime))
    co_return;
  co_await engine::Wait(kWaitAfter);
  StartSequence(LoadAndDestroy());
}

}  // namespace game
