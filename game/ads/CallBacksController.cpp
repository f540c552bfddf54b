#include "game/ads/CallBacksController.h"

#include "engine/core/StaticState.h"

namespace game {

engine::Handle<CallBacksController> CallBacksController::instance;

namespace {

const bool kStaticReset = [] {
  engine::StaticState::OnReset([] { CallBacksController::instance.Reset(); });
  return true;
}();

}  // namespace

void CallBacksController::Reflect(engine::TypeBuilder<CallBacksController>& t) {
  t.Operation("CallBackVideoWatched", &CallBacksController::CallBackVideoWatched);
}

void CallBacksController::Start() { instance = this; }

}  // namespace game
