/*
 * Hides two independent lists of objects, each through its own operation; both share one helper,
 * which skips handles that are unset or whose object is gone.
 */
#include "game/gadgets/OnMessageDeActivator.h"

namespace game {

namespace {

void DeactivateAll(const std::vector<engine::Handle<engine::Object>>& objects) {
  // The loop walks the component's own vector, so nothing that SetActive sets off may add or
  // remove entries while it runs.
  for (const engine::Handle<engine::Object>& object : objects)
    if (object) object->SetActive(false);
}

}  // namespace

void OnMessageDeActivator::Reflect(engine::TypeBuilder<OnMessageDeActivator>& t) {
  t.Field("objToDeActive", &OnMessageDeActivator::objToDeActive);
  t.Field("objToActive", &OnMessageDeActivator::objToActive);
  t.Operation("DeActiveObj", &OnMessageDeActivator::DeActiveObj);
  t.Operation("ActiveObj", &OnMessageDeActivator::ActiveObj);
}

void OnMessageDeActivator::DeActiveObj() { DeactivateAll(objToDeActive); }

void OnMessageDeActivator::ActiveObj() { DeactivateAll(objToActive); }

}  // namespace game
