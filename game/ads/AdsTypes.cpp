#include "game/ads/AdsTypes.h"

#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/CallBacksController.h"

namespace game {

void RegisterAdsTypes(engine::TypeRegistry& registry) {
  registry.Register<AdController>("AdController");
  registry.Register<CallBacksController>("CallBacksController");
  registry.Register<AdmobManager>("AdmobManager");
}

}  // namespace game
