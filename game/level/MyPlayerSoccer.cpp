/*
 * Sorts what enters the figure's trigger by its tag. For a ball, SoccerBallMan::ShouldPass decides
 * whether this figure receives it; only then is the ball destroyed and the camera manager told to
 * find the launch point again.
 */
#include "game/level/MyPlayerSoccer.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/CameraManager.h"
#include "game/level/SoccerBallMan.h"

namespace game {

void MyPlayerSoccer::Reflect(engine::TypeBuilder<MyPlayerSoccer>& t) {
  t.Field("BallPointMe", &MyPlayerSoccer::BallPointMe);
  t.Field("shouldNotAdjust", &MyPlayerSoccer::shouldNotAdjust);
}

void MyPlayerSoccer::OnTriggerEnter2D(const engine::Trigger2D& trigger) {
  engine::Object* other = trigger.other.Get();
  if (!other) return;
  if (other->tag == "SoccerBall") {
    auto* ball = other->GetComponent<SoccerBallMan>();
    // When this is false the ball stays in play and the camera is left alone.
    if (ball && ball->ShouldPass(object())) {
      world().Destroy(*other);
      // The receiving launch point is the active one now.
      if (engine::Object* camera = world().FindWithTag("MainCamera"))
        if (auto* manager = camera->GetComponent<CameraManager>()) manager->FindBallPoint();
    }
  }
  if (other->tag == "ButtonOpener")
    if (auto* body = other->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

}  // namespace game
