/*
 * Registers the two assist components by name and gives the tweens a query that reads the assists
 * anew each time it is called.
 */
#include "game/level/AssistTypes.h"

#include "engine/tween/TweenSystem.h"
#include "game/common/Assists.h"
#include "game/level/AssistsPage.h"
#include "game/level/LeftHandedMirror.h"

namespace game {

void RegisterAssistTypes(engine::TypeRegistry& registry) {
  registry.Register<AssistsPage>("AssistsPage");
  registry.Register<LeftHandedMirror>("LeftHandedMirror");
  engine::TweenSystem::SetReducedMotionQuery([] { return CurrentAssists().reducedMotion; });
}

}  // namespace game
