#include "game/frontend/MenuMusic.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

engine::Object* MenuMusic::RePositionIT(engine::World& world) {
  // Several pages of one scene run this: the first makes the copy, the others find it, so the
  // music never doubles.
  engine::Object* music = world.Find(kCopyName);
  if (!music) music = world.Instantiate(kTemplate);
  if (!music) return nullptr;
  if (engine::Object* camera = world.FindWithTag("MainCamera"))
    music->transform().SetPosition(camera->transform().position());
  return music;
}

}  // namespace game
