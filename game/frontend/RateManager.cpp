/*
 * Opens the store address on request and publishes the most recently awakened component through a
 * static handle.
 */
#include "game/frontend/RateManager.h"

#include "engine/platform/Application.h"

namespace game {

// Static, so it is not tied to one scene; RegisterServicesTypes adds the hook that empties it on a
// state reset.
engine::Handle<RateManager> RateManager::instance;

void RateManager::Reflect(engine::TypeBuilder<RateManager>& t) {
  t.Field("androidAppStoreUrl", &RateManager::androidAppStoreUrl);
  t.Field("iOSAppStoreUrl", &RateManager::iOSAppStoreUrl);
  t.Operation("rateGame", &RateManager::rateGame);
}

void RateManager::Awake() { instance = this; }

void RateManager::rateGame() { engine::Application::OpenURL(androidAppStoreUrl); }

}  // namespace game
