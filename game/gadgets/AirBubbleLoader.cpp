#include "game/gadgets/AirBubbleLoader.h"

#include "engine/core/Object.h"
#include "game/gadgets/SpawnedCopy.h"

namespace game {

void AirBubbleLoader::Reflect(engine::TypeBuilder<AirBubbleLoader>& t) {
  t.Field("myPrefab", &AirBubbleLoader::myPrefab);
}

void AirBubbleLoader::Start() { StartSequence(LoadPref()); }

engine::Task AirBubbleLoader::LoadPref() {
  co_await engine::Wait(kWait);
  if (!SpawnCopy(*this, "AirBubbleLoader", "myPrefab", myPrefab, transform().position(), kLifetime))
    co_return;
  // A fresh run rather than a loop: each bubble's wait starts when the last one was made.
  StartSequence(LoadPref());
}

}  // namespace game
