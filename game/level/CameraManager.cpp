#include "game/level/CameraManager.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/common/Assists.h"
#include "game/level/MyPlayerSoccer.h"
#include "game/level/ResolutionManager.h"
#include "game/level/SoccerBallMan.h"

namespace game {

bool CameraManager::isStart = false;

namespace {

// A fresh run starts with the opening pan again.
const bool kResetRegistered = [] {
  engine::StaticState::OnReset([] { CameraManager::isStart = false; });
  return true;
}();

constexpr float kPanRate = 0.85f;           // of the remaining way per second, while opening
constexpr float kReducedPanRate = 12.0f;    // the same, with reduced motion: done in about 0.3 s
constexpr float kFollowRate = 2.0f;         // of the remaining way per second, behind the ball
constexpr float kReducedFollowRate = 6.0f;  // behind the ball, with reduced motion
constexpr float kFigureOffset = 5;          // the launch point sits this far to one side of centre

float Fraction(float rate, float dt) { return engine::Clamp01(rate * dt); }

// The figure of the launch point's rig, when it wants the camera on its side.
bool FigureAsksForCamera(const engine::Object& launchPoint, std::string_view figureName) {
  engine::Object* rig = launchPoint.transform().parent();
  engine::Object* figure = rig ? rig->FindChild(figureName) : nullptr;
  if (!figure || !figure->activeSelf()) return false;
  auto* player = figure->GetComponent<MyPlayerSoccer>();
  return !player || !player->shouldNotAdjust;
}

}  // namespace

void CameraManager::Reflect(engine::TypeBuilder<CameraManager>& t) {
  t.Field("arrowCam", &CameraManager::arrowCam);
  t.Field("targetObj", &CameraManager::targetObj);
  t.Field("maxBoundery", &CameraManager::maxBoundery);
  t.Field("minBoundery", &CameraManager::minBoundery);
  t.Field("minusVal", &CameraManager::minusVal);
  t.Operation("FollowStuff", &CameraManager::FollowStuff);
  t.Operation("FollowBall", &CameraManager::FollowBall);
  t.Operation("FollowPlayer", &CameraManager::FollowPlayer);
  t.Operation("FindBallPoint", &CameraManager::FindBallPoint);
  t.Operation("CheckResolution", &CameraManager::CheckResolution);
  t.Operation("LoadSoundBg", &CameraManager::LoadSoundBg);
  t.Operation("AdjustArrowPos", &CameraManager::AdjustArrowPos);
}

void CameraManager::Awake() {
  SetX(maxBoundery);
  if (!arrowCam) arrowCam = world().Instantiate("indicatorCam");
  if (arrowCam) arrowCam->SetActive(false);
  LoadSoundBg();
}

void CameraManager::Start() {
  FindBallPoint();
  StartSequence(OpeningTimer());
  CheckResolution();
}

void CameraManager::Update() { FollowStuff(); }

engine::Task CameraManager::OpeningTimer() {
  co_await engine::Wait(kOpeningSeconds);
  isStart = true;
}

void CameraManager::FollowStuff() {
  engine::Object* target = targetObj.Get();
  if (!target) return;
  const float dt = static_cast<float>(world().time().deltaTime());
  if (!isStart) {
    PanToLaunchPoint(dt);
    return;
  }
  if (target->tag == "BallPoint") KeepLaunchPointInView(*target);
  if (target->tag == "SoccerBall" && isInBounder(*target)) FollowFlyingBall(*target, dt);
}

void CameraManager::PanToLaunchPoint(float dt) {
  const float x = transform().position().x;
  const float goal = targetObj->transform().position().x + minusVal * kFigureOffset;
  // With reduced motion the sweep across the level is cut to a quick glide: most of it within a
  // few frames. Only the move is shortened; input still opens when the opening timer says.
  const float rate = CurrentAssists().reducedMotion ? kReducedPanRate : kPanRate;
  SetX(engine::Lerp(x, goal, Fraction(rate, dt)));
}

void CameraManager::KeepLaunchPointInView(engine::Object& launchPoint) {
  // The launch point sits beside the centre, on the side away from where the active figure
  // shoots, so the shot has the wider half of the screen.
  const float x = launchPoint.transform().position().x;
  if (FigureAsksForCamera(launchPoint, "MyPlayer1")) SetX(x + kFigureOffset);
  if (FigureAsksForCamera(launchPoint, "MyPlayer2")) SetX(x - kFigureOffset);
}

void CameraManager::FollowFlyingBall(engine::Object& ball, float dt) {
  const engine::Vec3 at = ball.transform().position();
  auto* soccer = ball.GetComponent<SoccerBallMan>();
  const float lead = soccer ? static_cast<float>(soccer->followVal) : 0;
  // Reduced motion keeps the camera closer behind the ball, so it makes one short move with the
  // ball instead of a long drift that goes on after the ball has settled.
  const float rate = CurrentAssists().reducedMotion ? kReducedFollowRate : kFollowRate;
  SetX(engine::Lerp(transform().position().x, at.x + lead, Fraction(rate, dt)));

  engine::Object* indicator = arrowCam.Get();
  if (!indicator) return;
  if (at.y > kIndicatorHeight) {
    indicator->SetActive(true);
    engine::Vec3 p = indicator->transform().position();
    indicator->transform().SetPosition({at.x, p.y, kIndicatorZ});
  } else {
    indicator->SetActive(false);
  }
}

void CameraManager::FollowBall() {
  if (engine::Object* ball = world().FindWithTag("SoccerBall")) targetObj = ball;
}

void CameraManager::FollowPlayer() { FindBallPoint(); }

void CameraManager::FindBallPoint() {
  if (arrowCam) arrowCam->SetActive(false);
  if (engine::Object* point = world().FindWithTag("BallPoint")) targetObj = point;
}

bool CameraManager::isInBounder(const engine::Object& object) const {
  if (minBoundery == maxBoundery) return true;
  const float x = object.transform().position().x;
  return minBoundery <= x && x <= maxBoundery;
}

void CameraManager::CheckResolution() { object().AddComponent<ResolutionManager>(); }

void CameraManager::LoadSoundBg() {
  engine::Object* sound = world().Find("InGameAudio(Clone)");
  if (!sound) sound = world().Instantiate("InGameAudio");
  if (!sound) return;
  engine::Object* camera = world().FindWithTag("MainCamera");
  if (!camera) camera = &object();
  sound->transform().SetPosition(camera->transform().position());
  sound->transform().SetParent(camera);
}

void CameraManager::AdjustArrowPos() {
  engine::Object* indicator = arrowCam.Get();
  if (!indicator) return;
  engine::Vec3 p = indicator->transform().position();
  indicator->transform().SetPosition({p.x, p.y + ResolutionManager::arrowYpos, kIndicatorZ});
}

void CameraManager::SetX(float x) {
  engine::Vec3 p = transform().position();
  p.x = x;
  transform().SetPosition(p);
}

}  // namespace game
