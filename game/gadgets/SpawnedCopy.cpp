#include "game/gadgets/SpawnedCopy.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace game {

void ReportSpawnerFault(engine::Component& spawner, std::string_view spawnerType,
                        std::string_view problem) {
  engine::Log::Error(std::string(spawnerType) + " on \"" + spawner.object().name +
                     "\": " + std::string(problem) + "; it spawns nothing more");
}

engine::Object* SpawnCopy(engine::Component& spawner, std::string_view spawnerType,
                          std::string_view field, std::string_view templateName, engine::Vec3 where,
                          double lifetime) {
  engine::World& world = spawner.world();
  if (templateName.empty()) {
    ReportSpawnerFault(spawner, spawnerType, std::string(field) + " names no template");
    return nullptr;
  }
  // Asked first so that a missing template is one line that names the spawner; a template
  // that exists but does not build is reported by Instantiate itself, also once.
  std::string problem;
  if (!world.templates().Get(templateName, problem)) {
    ReportSpawnerFault(spawner, spawnerType, std::string(field) + ": " + problem);
    return nullptr;
  }
  engine::Object* copy = world.Instantiate(templateName, where);
  if (copy && lifetime >= 0) world.Destroy(*copy, lifetime);
  return copy;
}

}  // namespace game
