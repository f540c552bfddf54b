#include "game/level/ForwardDots.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/DotSlider.h"

namespace game {

void ForwardDots::Reflect(engine::TypeBuilder<ForwardDots>& t) {
  t.Operation("DestroyMe", &ForwardDots::DestroyMe);
}

void ForwardDots::Update() {
  const float step = kSpeed * static_cast<float>(world().time().deltaTime());
  engine::Transform& at = transform();
  at.SetPosition(at.position() + engine::Vec3(engine::Rotate({step, 0}, at.rotation()), 0));
  // Whatever the ball touched on the way (the dot itself included) must not push it off.
  if (engine::Rigidbody2D* body = carried_.Get()) {
    if (body->transform().parent() == &object()) {
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    } else {
      carried_.Reset();  // taken off the dot some other way
    }
  }
}

void ForwardDots::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Object* other = collision.other.Get();
  if (!other || other->tag != "SoccerBall") return;
  // One ball, one dot: a second dot touching a carried ball leaves it where it is.
  if (DotSlider::alreadyTouch) return;
  DotSlider::alreadyTouch = true;
  other->transform().SetParent(&object(), true);
  if (auto* body = other->GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    carriedGravity_ = body->gravityScale;
    body->gravityScale = 0;
    carried_ = body;
  }
  engine::Log::Info("ItsHit");
}

engine::Task ForwardDots::DestroyMe() {
  // Hosted by the slider: the dot itself may be gone when the wait ends.
  engine::Handle<ForwardDots> self(this);
  co_await engine::Wait(kLifetime);
  if (!self) co_return;
  engine::Object& dot = object();
  if (engine::Object* carried = dot.FindChild("BallSoccer(Clone)")) {
    LetGo(*carried);
    DotSlider::alreadyTouch = false;
  }
  world().Destroy(dot);
}

void ForwardDots::LetGo(engine::Object& ball) {
  ball.transform().SetParent(nullptr, true);
  auto* body = ball.GetComponent<engine::Rigidbody2D>();
  if (body && body == carried_.Get()) body->gravityScale = carriedGravity_;
  carried_.Reset();
}

}  // namespace game
