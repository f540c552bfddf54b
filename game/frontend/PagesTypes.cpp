/*
 * Fills the given registry with the page components under strings equal to their class names, and
 * marks "MenuBgSound" as a code-used template for two of them.
 */
#include "game/frontend/PagesTypes.h"

#include "game/frontend/DesertLevelSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MenuHandler.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/PageNotice.h"
#include "game/frontend/ParkLevelSelection.h"
#include "game/frontend/ReplayCodePage.h"
#include "game/frontend/SnowLevelSelection.h"

namespace game {

void RegisterPagesTypes(engine::TypeRegistry& registry) {
  registry.Register<MenuHandler>("MenuHandler");
  registry.MarkTemplatesInCode("MenuHandler", {"MenuBgSound"});
  registry.Register<ModeSelection>("ModeSelection");
  registry.Register<ParkLevelSelection>("ParkLevelSelection");
  registry.Register<SnowLevelSelection>("SnowLevelSelection");
  registry.Register<DesertLevelSelection>("DesertLevelSelection");
  registry.Register<LevelSelection>("LevelSelection");
  registry.Register<PageNotice>("PageNotice");
  registry.Register<ReplayCodePage>("ReplayCodePage");
  // The mark finds its type by string, so this "LevelSelection" must stay spelled as in the
  // Register call above; the compiler checks neither.
  registry.MarkTemplatesInCode("LevelSelection", {"MenuBgSound"});
}

}  // namespace game
