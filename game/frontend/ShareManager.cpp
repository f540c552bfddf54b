/*
 * Publishes the latest awakened holder of the share address through a static handle.
 */
#include "game/frontend/ShareManager.h"

namespace game {

engine::Handle<ShareManager> ShareManager::instance;

void ShareManager::Reflect(engine::TypeBuilder<ShareManager>& t) {
  t.Field("shareURL", &ShareManager::shareURL);
}

void ShareManager::Awake() { instance = this; }

}  // namespace game
