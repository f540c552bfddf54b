#include "engine/video/VideoTypes.h"

#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes(TypeRegistry& registry) {
  registry.Register<VideoPlayer>("VideoPlayer");

  // Clips hold the frames they cut from sheets; a fresh start must read them again.
  static bool resetAdded = false;
  if (!resetAdded) {
    resetAdded = true;
    StaticState::OnReset([] { VideoClip::ClearCache(); });
  }
}

}  // namespace engine
