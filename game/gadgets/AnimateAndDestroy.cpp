#include "game/gadgets/AnimateAndDestroy.h"

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void AnimateAndDestroy::Reflect(engine::TypeBuilder<AnimateAndDestroy>& t) {
  t.Field("animatedObj", &AnimateAndDestroy::animatedObj);
}

void AnimateAndDestroy::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Object* other = collision.other.Get();
  if (!other || other->tag != "SoccerBall") return;
  if (auto* sprite = object().GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
  world().Destroy(object(), kLinger);
  // By index: showing a piece runs its hooks, which may touch this list.
  for (size_t i = 0; i < animatedObj.size(); ++i)
    if (engine::Object* piece = animatedObj[i].Get()) piece->SetActive(true);
}

}  // namespace game
