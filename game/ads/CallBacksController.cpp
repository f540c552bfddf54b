#include "game/ads/CallBacksController.h"

#include "engine/core/Log.h"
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

// Nothing to grant yet; the note lets a debug log show that the reward reached the game.
void CallBacksController::CallBackVideoWatched() {
  engine::Log::Debug("Reward receiver: a rewarded video was watched.");
}

}  // namespace game
