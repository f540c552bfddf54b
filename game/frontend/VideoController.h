#pragma once
// The intro: plays the scene's clip for a fixed 4 s of game time, whatever its length, then
// leaves for the main menu.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace game {

class VideoController : public engine::Component {
 public:
  static constexpr double kIntroSeconds = 4;

  static void Reflect(engine::TypeBuilder<VideoController>& t);
  void Start() override;

 private:
  engine::Task PlayIntro();

  engine::Handle<engine::VideoPlayer> videoplayer;
};

}  // namespace game
