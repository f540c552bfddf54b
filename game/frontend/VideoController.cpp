#include "game/frontend/VideoController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace game {

void VideoController::Reflect(engine::TypeBuilder<VideoController>& t) {
  t.Field("videoplayer", &VideoController::videoplayer);
}

void VideoController::Start() { StartSequence(PlayIntro()); }

engine::Task VideoController::PlayIntro() {
  if (engine::VideoPlayer* player = videoplayer.Get()) player->Play();
  // A fixed wait, not the clip's length: a long clip is cut, a short one holds its last frame.
  co_await engine::Wait(kIntroSeconds);
  if (engine::VideoPlayer* player = videoplayer.Get()) player->Stop();
  world().scenes().LoadScene("MenuScene");
}

}  // namespace game
