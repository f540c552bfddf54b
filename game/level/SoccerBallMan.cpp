#include "game/level/SoccerBallMan.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/OnMessageDeActivator.h"
#include "game/level/BallSoccer.h"
#include "game/level/GameManager.h"
#include "game/level/MyPlayerSoccer.h"
#include "game/level/PassTheBall.h"

namespace game {

namespace {

// Two figures at the same place are the same figure: positions are copied, never computed.
constexpr float kSamePlaceSqr = 1e-10f;

float SqrDistance(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The pop-up grows in with a little overshoot; it must fit at its largest.
constexpr float kPopUpOvershoot = 1.1f;
// The top of the screen is the counters' row (throws, level, score, pause): a pop-up stays below.
constexpr float kCounterRow = 0.15f;

// How far to move `low`..`high` to lie within `from`..`to` (0 when it does, or cannot).
float IntoRange(float low, float high, float from, float to) {
  if (high - low > to - from) return 0;
  if (low < from) return from - low;
  if (high > to) return to - high;
  return 0;
}

// A bounce near an edge of the view (off a roof, high on a wall, or over the top) would pop its
// points up half off the screen, or entirely above it: moved just far enough to be read whole.
void KeepInView(engine::World& world, engine::Object& popUp) {
  const engine::Camera* camera = engine::Camera::Main(world);
  if (!camera) return;
  const auto* picture = popUp.GetComponentInChildren<engine::SpriteRenderer>();
  engine::Vec2 size, pivot{0.5f, 0.5f};
  if (picture && picture->sprite) {
    size = picture->WorldSize() * kPopUpOvershoot;
    pivot = picture->sprite->pivot;
  }
  engine::Transform& at = popUp.transform();
  engine::Vec3 p = at.position();
  const engine::Vec3 eye = camera->transform().position();
  const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->aspect();
  const float left = p.x - pivot.x * size.x, bottom = p.y - pivot.y * size.y;
  p.x += IntoRange(left, left + size.x, eye.x - halfWidth, eye.x + halfWidth);
  p.y += IntoRange(bottom, bottom + size.y, eye.y - halfHeight,
                   eye.y + halfHeight - 2 * halfHeight * kCounterRow);
  at.SetPosition(p);
}

}  // namespace

void SoccerBallMan::Reflect(engine::TypeBuilder<SoccerBallMan>& t) {
  t.Field("CurrentballPlayer", &SoccerBallMan::CurrentballPlayer);
  t.Field("currentBallPoint", &SoccerBallMan::currentBallPoint);
  t.Field("thisRigidbody", &SoccerBallMan::thisRigidbody);
  t.Field("GameM", &SoccerBallMan::GameM);
  t.Field("followVal", &SoccerBallMan::followVal);
  t.Field("ballBounceAudio", &SoccerBallMan::ballBounceAudio);
  t.Operation("PlaySound", &SoccerBallMan::PlaySound);
  t.Operation("LoadScore", &SoccerBallMan::LoadScore);
}

BouncePoints SoccerBallMan::PointsForSpeed(float speed) {
  const int s = static_cast<int>(speed);  // whole metres per second, toward zero
  if (s >= 13) return {300, "FourUp"};
  if (s >= 9) return {150, "ThreeUp"};
  if (s >= 5) return {125, "TwoUp"};
  if (s >= 3) return {100, "OneUp"};
  return {};
}

void SoccerBallMan::Start() {
  if (engine::Object* sound = world().Find("BallHitSound"))
    ballBounceAudio = sound->GetComponent<engine::AudioSource>();
  GameM = world().FindObjectOfType<GameManager>();
  thisRigidbody = object().GetComponent<engine::Rigidbody2D>();
}

void SoccerBallMan::OnCollisionEnter2D(const engine::Collision2D& collision) {
  PlaySound();
  LoadScore();
  engine::Object* other = collision.other.Get();
  if (!other || other->tag != "rope2D") return;
  other->SendMessage("Break");
  if (auto* switcher = world().FindObjectOfType<OnMessageDeActivator>()) switcher->DeActiveObj();
}

void SoccerBallMan::PlaySound() {
  if (ballBounceAudio && !ballBounceAudio->isPlaying()) ballBounceAudio->Play();
}

void SoccerBallMan::LoadScore() {
  // A contact can arrive before the ball's first frame has looked its body up.
  if (!thisRigidbody) thisRigidbody = object().GetComponent<engine::Rigidbody2D>();
  if (!thisRigidbody) return;
  const BouncePoints earned = PointsForSpeed(thisRigidbody->velocity().Length());
  if (!earned.popUp) return;
  if (engine::Object* popUp = world().Instantiate(earned.popUp, transform().position())) {
    KeepInView(world(), *popUp);
    world().Destroy(*popUp, kPopUpLife);
  }
  if (GameM) GameM->SetScore(earned.points);
}

bool SoccerBallMan::ShouldPass(engine::Object& meObj) {
  const engine::Vec3 touched = meObj.transform().position();
  for (const engine::Handle<engine::Object>& figure : CurrentballPlayer) {
    if (!figure || !figure->activeInHierarchy()) continue;
    if (SqrDistance(touched, figure->transform().position()) < kSamePlaceSqr) continue;
    engine::Log::Info(figure->name);
    engine::Log::Info("This is To Pass the Ball");
    if (BallSoccer* thrower = currentBallPoint.Get()) {
      engine::Object& launchPoint = thrower->object();
      auto* player = meObj.GetComponent<MyPlayerSoccer>();
      if (auto* pass = launchPoint.GetComponent<PassTheBall>()) {
        pass->ObjToPass = player ? player->BallPointMe : engine::Handle<engine::Object>();
        launchPoint.SendMessage("PassTheBallToOtherPlayer");
        thrower->RemoveTrijectoryPoints();
      } else {
        thrower->RemoveTrijectoryPoints();
        // A launch point without a passer would hear the message and do nothing, and the ball
        // is gone: the thrower takes it back instead, so the level cannot get stuck.
        engine::Log::Warning("SoccerBallMan: launch point '" + launchPoint.name +
                             "' has no PassTheBall; the ball goes back to it");
        thrower->ResetToThrough();
      }
    }
    return true;
  }
  engine::Log::Info("No You Cant Pass");
  return false;
}

}  // namespace game
