#pragma once
// What the spawners share: one copy of a template made at a point of the level, at the scene's
// root, with a lifetime. A spawner whose template is unset or missing has a mistake in its level
// data; it says so once in the log and stops, and the level plays on without it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

/// Makes a copy of `templateName` at the world position `where` (rotation and scale stay the
/// template's) and has it destroyed after `lifetime` seconds of game time (never when negative).
/// On a level-data mistake logs one error naming the spawner's type, its object and `field`,
/// and returns nullptr: the caller then ends its sequence without restarting it.
engine::Object* SpawnCopy(engine::Component& spawner, std::string_view spawnerType,
                          std::string_view field, std::string_view templateName, engine::Vec3 where,
                          double lifetime);

/// Logs a spawner's level-data mistake that is not about a template (an unset point, an index
/// outside a list) in the same words.
void ReportSpawnerFault(engine::Component& spawner, std::string_view spawnerType,
                        std::string_view problem);

}  // namespace game
