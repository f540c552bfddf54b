/*
 * Ties gadget classes to the string names under which the type registry knows them. One function
 * does all the work: in each Register call the template argument picks the class and the literal
 * gives its name. No component is created here and no field is read; a class describes its own
 * fields and operations in Reflect, as MaterialGlowHandler does. The spawners and movers are added
 * separately by RegisterMoverTypes.
 */
#include "game/gadgets/GadgetTypes.h"

#include "game/gadgets/AirEffect.h"
#include "game/gadgets/AnimateAndDestroy.h"
#include "game/gadgets/AreaBlocker.h"
#include "game/gadgets/BalloonDestroyer.h"
#include "game/gadgets/BazzarHandler.h"
#include "game/gadgets/BazzarHandlertoStopAnimatioon.h"
#include "game/gadgets/CollisionIgnorer.h"
#include "game/gadgets/DestroyInSecc.h"
#include "game/gadgets/MaterialGlowHandler.h"
#include "game/gadgets/MessageActiver.h"
#include "game/gadgets/OnCollisionObjDAct.h"
#include "game/gadgets/OnMessageDeActivator.h"
#include "game/gadgets/RopeAnimCont.h"
#include "game/gadgets/SingleAnimator.h"
#include "game/gadgets/SpriteGlowHandler.h"
#include "game/gadgets/StartAnimator.h"
#include "game/gadgets/VelocityMulti.h"

namespace game {

// Everything goes into the registry passed in, and nothing is kept here. A new gadget needs both
// its include above and a line in this list.
void RegisterGadgetTypes(engine::TypeRegistry& registry) {
  // Contact reactors.
  registry.Register<AirEffect>("AirEffect");
  registry.Register<AnimateAndDestroy>("AnimateAndDestroy");
  registry.Register<AreaBlocker>("AreaBlocker");
  registry.Register<BalloonDestroyer>("BalloonDestroyer");
  registry.Register<OnMessageDeActivator>("OnMessageDeActivator");
  registry.Register<OnCollisionObjDAct>("OnCollisionObjDAct");
  registry.Register<MessageActiver>("MessageActiver");
  registry.Register<VelocityMulti>("VelocityMulti");
  registry.Register<CollisionIgnorer>("CollisionIgnorer");
  registry.Register<RopeAnimCont>("RopeAnimCont");
  registry.Register<DestroyInSecc>("DestroyInSecc");
  // Buzzers, animators and highlights.
  registry.Register<BazzarHandler>("BazzarHandler");
  // The compiler does not compare the literal with the class name, so renaming the class leaves
  // the registered name as it was.
  registry.Register<BazzarHandlertoStopAnimatioon>("BazzarHandlertoStopAnimatioon");
  registry.Register<SingleAnimator>("SingleAnimator");
  registry.Register<StartAnimator>("StartAnimator");
  registry.Register<SpriteGlowHandler>("SpriteGlowHandler");
  registry.Register<MaterialGlowHandler>("MaterialGlowHandler");
}

}  // namespace game
