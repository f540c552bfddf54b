#include "game/gadgets/VelocityMulti.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void VelocityMulti::Reflect(engine::TypeBuilder<VelocityMulti>& t) {
  t.Field("slowDownSpeed", &VelocityMulti::slowDownSpeed);
}

void VelocityMulti::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Object* other = collision.other.Get();
  if (!other || other->tag != "SoccerBall") return;
  auto* body = other->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // The velocity the ball has now that the contact is reported, after the step that bounced it,
  // not the one it came in with: multiplying the incoming velocity would send the ball back
  // into the bumper, where each new contact would multiply it again.
  body->SetVelocity(body->velocity() * (2 * slowDownSpeed));
}

}  // namespace game
