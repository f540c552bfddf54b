#include "game/ads/AdmobManager.h"

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "game/ads/AdController.h"

namespace game {

engine::Handle<AdmobManager> AdmobManager::instance;

namespace {

const bool kStaticReset = [] {
  engine::StaticState::OnReset([] { AdmobManager::instance.Reset(); });
  return true;
}();

}  // namespace

void AdmobManager::Reflect(engine::TypeBuilder<AdmobManager>& t) {
  t.Field("adController", &AdmobManager::adController);
}

AdmobManager* AdmobManager::Present() {
  AdmobManager* manager = instance.Get();
  return manager && !manager->object().destroyed() ? manager : nullptr;
}

void AdmobManager::Start() { instance = this; }

}  // namespace game
