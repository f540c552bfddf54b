/*
 * Puts the five ad component types into the given registry under fixed string names.
 */
#include "game/ads/AdsTypes.h"

#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/CallBacksController.h"
#include "game/ads/ShowConsentForm.h"

namespace game {

void RegisterAdsTypes(engine::TypeRegistry& registry) {
  registry.Register<AdController>("AdController");
  registry.Register<CallBacksController>("CallBacksController");
  registry.Register<AdmobManager>("AdmobManager");
  // ShowConsentForm::Start writes this same name into its click binding, so the two spellings must
  // change together.
  registry.Register<ShowConsentForm>("ShowConsentForm");
  registry.Register<AdsSetup>("AdsSetup");
  registry.MarkTemplateName("AdsSetup", "adsTemplate");
}

}  // namespace game
