#include "game/gadgets/AirEffect.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void AirEffect::Reflect(engine::TypeBuilder<AirEffect>&) {}

void AirEffect::Start() {
  // A stream of bubbles that all rose straight would read as a pipe, not as moving air.
  transform().localRotation = static_cast<float>(world().random().Range(-10, 10));
}

void AirEffect::Update() {
  const float step = kDriftSpeed * static_cast<float>(world().time().deltaTime());
  engine::Transform& t = transform();
  const engine::Vec2 right = heading_.Turn({1, 0}, t.rotation());
  MoveInWorld(t, {right.x * step, right.y * step});
}

void AirEffect::OnTriggerEnter2D(const engine::Trigger2D& trigger) {
  const engine::Object* other = trigger.other.Get();
  if (!other || other->tag != "SoccerBall") return;
  // Every entry pushes again: a ball crossing two bubbles in one step gets both pushes.
  if (auto* body = other->GetComponent<engine::Rigidbody2D>())
    body->AddForce(kPush, engine::ForceMode2D::Force);
}

}  // namespace game
