/*
 * Fills the given registry with five component types, each under a string equal to its class name,
 * and marks "Goal" as a template for GameManager once that type is registered.
 */
#include "game/level/BookkeepingTypes.h"

#include "game/level/GameManager.h"
#include "game/level/HelpInGame.h"
#include "game/level/ImageTimer.h"
#include "game/level/PausePage.h"
#include "game/level/Restart.h"

namespace game {

void RegisterBookkeepingTypes(engine::TypeRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.MarkTemplatesInCode("GameManager", {"Goal"});
  registry.Register<PausePage>("PausePage");
  registry.Register<Restart>("Restart");
  registry.Register<ImageTimer>("ImageTimer");
  registry.Register<HelpInGame>("HelpInGame");
}

}  // namespace game
