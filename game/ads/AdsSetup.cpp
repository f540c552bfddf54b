#include "game/ads/AdsSetup.h"

#include "engine/core/World.h"
#include "game/ads/AdController.h"

namespace game {

void AdsSetup::Reflect(engine::TypeBuilder<AdsSetup>& t) {
  t.Field("adsTemplate", &AdsSetup::adsTemplate);
}

// On waking, not at start: the copy's own components then start in the same frame as the
// scene's, so a level's first requests already find the manager.
void AdsSetup::Awake() {
  // The facade of an earlier scene survives the load and is still in the world here.
  if (world().FindObjectOfType<AdController>()) return;
  world().Instantiate(adsTemplate);
}

}  // namespace game
