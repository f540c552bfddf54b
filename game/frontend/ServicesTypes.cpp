/*
 * Registers the front-end service components and hooks the static handles of RateManager and
 * ShareManager into the engine's state reset, so that neither carries an instance over into the
 * next run.
 */
#include "game/frontend/ServicesTypes.h"

#include "engine/core/StaticState.h"
#include "game/frontend/BackGroundManager.h"
#include "game/frontend/ButtonBase.h"
#include "game/frontend/HelpPage.h"
#include "game/frontend/HelpTweens.h"
#include "game/frontend/MenuBgSound.h"
#include "game/frontend/RateManager.h"
#include "game/frontend/ShareManager.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/VideoController.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
  registry.Register<SoundManager>("SoundManager");
  registry.Register<MenuBgSound>("MenuBgSound");
  registry.Register<HelpTweens>("HelpTweens");
  registry.Register<HelpPage>("HelpPage");
  registry.MarkTemplatesInCode("HelpPage", {"MenuBgSound"});
  registry.Register<RateManager>("RateManager");
  registry.Register<ShareManager>("ShareManager");
  registry.Register<VideoController>("VideoController");
  registry.Register<BackGroundManager>("BackGroundManager");
  registry.Register<ButtonBase>("ButtonBase");
  // A function-local static is initialised once per process, so registering into a second registry
  // adds the types there but not a second reset hook. A new service with a static instance handle
  // needs its Reset in this list.
  static const bool resetsAdded = [] {
    engine::StaticState::OnReset([] {
      RateManager::instance.Reset();
      ShareManager::instance.Reset();
    });
    return true;
  }();
  (void)resetsAdded;
}

}  // namespace game
