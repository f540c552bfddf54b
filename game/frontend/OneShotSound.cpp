/*
 * Hands the audio system a clip name and a world position, which starts as the origin and is
 * replaced when a tagged camera is found.
 */
#include "game/frontend/OneShotSound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

engine::Object* OneShotSound::Play(engine::World& world, std::string_view clipName) {
  engine::Vec3 at{0, 0, 0};
  if (engine::Object* camera = world.FindWithTag("MainCamera")) at = camera->transform().position();
  return engine::AudioSystem::PlayClipAtPoint(world, clipName, at);
}

}  // namespace game
