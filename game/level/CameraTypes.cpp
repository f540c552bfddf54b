/*
 * Puts the level's camera, team-play, net and drag components into the registry passed in, each
 * under its class name.
 */
#include "game/level/CameraTypes.h"

#include "game/level/CamAdjuster.h"
#include "game/level/CameraManager.h"
#include "game/level/CameraScroller.h"
#include "game/level/Drag.h"
#include "game/level/NetManager.h"
#include "game/level/PassTheBall.h"
#include "game/level/ResolutionManager.h"
#include "game/level/TeamWorkMessage.h"

namespace game {

void RegisterCameraTypes(engine::TypeRegistry& registry) {
  registry.Register<CameraManager>("CameraManager");
  // CameraManager instantiates both by name: indicatorCam in Awake when arrowCam is unset,
  // InGameAudio in LoadSoundBg when no copy is found.
  registry.MarkTemplatesInCode("CameraManager", {"indicatorCam", "InGameAudio"});
  registry.Register<CameraScroller>("CameraScroller");
  registry.Register<ResolutionManager>("ResolutionManager");
  registry.Register<CamAdjuster>("CamAdjuster");
  registry.Register<PassTheBall>("PassTheBall");
  registry.Register<TeamWorkMessage>("TeamWorkMessage");
  registry.Register<NetManager>("NetManager");
  registry.Register<Drag>("Drag");
}

}  // namespace game
