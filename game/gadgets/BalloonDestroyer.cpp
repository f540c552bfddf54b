/*
 * Checks the tag of whatever the balloon collides with and destroys the balloon's own object on a
 * match; a contact whose other object is gone is ignored.
 */
#include "game/gadgets/BalloonDestroyer.h"

#include "engine/core/World.h"

namespace game {

void BalloonDestroyer::Reflect(engine::TypeBuilder<BalloonDestroyer>&) {}

void BalloonDestroyer::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Object* other = collision.other.Get();
  if (other && other->tag == "swords") world().Destroy(object());
}

}  // namespace game
