#include "game/gadgets/OnCollisionObjDAct.h"

#include "engine/core/World.h"

namespace game {

void OnCollisionObjDAct::Reflect(engine::TypeBuilder<OnCollisionObjDAct>& t) {
  t.Field("messageObj", &OnCollisionObjDAct::messageObj);
  t.Field("objToDeActivat", &OnCollisionObjDAct::objToDeActivat);
  t.Field("shouldDestroy", &OnCollisionObjDAct::shouldDestroy);
  t.Operation("EnableMessage", &OnCollisionObjDAct::EnableMessage);
}

void OnCollisionObjDAct::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Object* other = collision.other.Get();
  if (!other || other->tag != "SoccerBall") return;
  // By index: hiding an entry may run hooks that touch this list's objects.
  for (size_t i = 0; i < objToDeActivat.size(); ++i) {
    engine::Object* target = objToDeActivat[i].Get();
    if (!target) continue;  // unset, or already destroyed by an earlier hit
    target->SetActive(false);
    if (shouldDestroy) world().Destroy(*target);
  }
}

void OnCollisionObjDAct::EnableMessage() {
  if (messageObj) messageObj->SetActive(true);
}

}  // namespace game
