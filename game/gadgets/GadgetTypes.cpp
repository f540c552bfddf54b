#include "game/gadgets/GadgetTypes.h"

#include "game/gadgets/OnCollisionObjDAct.h"
#include "game/gadgets/OnMessageDeActivator.h"
#include "game/gadgets/SingleAnimator.h"

namespace game {

void RegisterGadgetTypes(engine::TypeRegistry& registry) {
  registry.Register<OnMessageDeActivator>("OnMessageDeActivator");
  registry.Register<OnCollisionObjDAct>("OnCollisionObjDAct");
  registry.Register<SingleAnimator>("SingleAnimator");
}

}  // namespace game
