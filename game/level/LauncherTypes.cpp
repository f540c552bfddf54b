/*
 * Enters the launcher's components in the type registry under fixed names, and marks the template
 * names that belong to three of them.
 */
#include "game/level/LauncherTypes.h"

#include "game/level/BallSoccer.h"
#include "game/level/DotSlider.h"
#include "game/level/DragPoint.h"
#include "game/level/ForwardDots.h"
#include "game/level/MyPlayerSoccer.h"
#include "game/level/SoccerBallMan.h"

namespace game {

void RegisterLauncherTypes(engine::TypeRegistry& registry) {
  registry.Register<BallSoccer>("BallSoccer");
  // The marks repeat the type's registered name as a string, so a renamed registration needs its
  // marks changed with it.
  registry.MarkTemplateName("BallSoccer", "BallPrefb");
  registry.MarkTemplateName("BallSoccer", "TrajectoryPointPrefeb");
  registry.MarkTemplatesInCode("BallSoccer", {"Arrow"});
  registry.Register<DragPoint>("DragPoint");
  registry.Register<SoccerBallMan>("SoccerBallMan");
  // This call takes a list, so the four names go in together.
  registry.MarkTemplatesInCode("SoccerBallMan", {"OneUp", "TwoUp", "ThreeUp", "FourUp"});
  registry.Register<MyPlayerSoccer>("MyPlayerSoccer");
  registry.Register<DotSlider>("DotSlider");
  registry.MarkTemplatesInCode("DotSlider", {"dot"});
  registry.Register<ForwardDots>("ForwardDots");
}

}  // namespace game
