#include "game/level/HintGuide.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/common/Stars.h"
#include "game/level/BallSoccer.h"
#include "game/level/HintKeys.h"
#include "game/level/HintTarget.h"
#include "game/level/NetManager.h"
#include "game/level/ReplaySession.h"
#include "game/level/TrajectoryPreview.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// The ring grows and shrinks by this much around its size, so it catches the eye on a still
// level without ever hiding what it marks.
constexpr float kPulse = 0.18f;
// The ring sits in front of everything the level draws.
constexpr float kRingDepth = -1;

const char* StepName(int step) {
  switch (step) {
    case 1:
      return "the target marked";
    case 2:
      return "the first throw's path";
    default:
      return "the solution played";
  }
}

}  // namespace

void HintGuide::Reflect(engine::TypeBuilder<HintGuide>& t) {
  t.Field("ring", &HintGuide::ring);
  t.Field("ghost", &HintGuide::ghost);
  t.Field("launcher", &HintGuide::launcher);
  t.Field("goal", &HintGuide::goal);
  t.Field("ghostSpacing", &HintGuide::ghostSpacing);
  t.Field("pulseRate", &HintGuide::pulseRate);
  t.Operation("TakeNextStep", &HintGuide::TakeNextStep);
}

void HintGuide::OnSceneLoaded() {
  level_ = LevelInPlay(world());
  const engine::Prefs* prefs = engine::Prefs::Instance();
  if (!level_ || !prefs) return;
  if (hints::HintsOffered(*prefs, *level_) || hints::HintsTaken(*prefs, *level_) > 0)
    solution_ = hints::LoadSolution(world().content(), *level_);
}

void HintGuide::Start() {
  // The rig's kicker and goal come from templates of their own, so they are found here rather
  // than named in the rig's data: a name reaching into another template's insides would make a
  // fault in that template read as a fault in the rig.
  engine::Object* rig = object().transform().parent();
  if (!launcher && rig) launcher = rig->FindChild("PlayerRig/BallPoint");
  if (!goal)
    if (const NetManager* net = world().FindObjectOfType<NetManager>()) goal = &net->object();
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int taken = prefs && level_ ? hints::HintsTaken(*prefs, *level_) : 0;
  Show(std::min(taken, 2));
}

void HintGuide::Update() {
  if (shown_ >= 1 && ring) {
    const double t = world().time().unscaledTime();
    const float s = 1 + kPulse * static_cast<float>(std::sin(t * pulseRate * 2 * engine::kPi));
    ring->transform().localScale = {s, s, 1};
    // The target may move (a gadget on a mover), and the camera fitting settles in the level's
    // first frames.
    ring->transform().SetPosition(TargetPosition());
  }
  if (shown_ >= 2) PlaceGhost();
}

void HintGuide::TakeNextStep() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!level_ || !prefs) return;
  const int taken = hints::HintsTaken(*prefs, *level_);
  const int step = std::min(taken + 1, hints::kSteps);
  if (step > taken) prefs->SetInt(hints::HintsKey(*level_), step);
  engine::Log::Info("hint " + std::to_string(step) + " of " + std::to_string(hints::kSteps) +
                    " for level " + std::to_string(*level_) + ": " + StepName(step));
  if (step < hints::kSteps) {
    Show(step);
    return;
  }
  if (!solution_) {
    engine::Log::Warning("hints: level " + std::to_string(*level_) + " ships no solution to play");
    return;
  }
  // The screen the player's pointer is read on, which the session plays a record on.
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  const ShotRecord record =
      hints::RecordOnScreen(solution_->record, input.screenWidth(), input.screenHeight());
  ReplaySession::Start(world(), record, ReplayKind::Demo);
}

Vec3 HintGuide::TargetPosition() const {
  if (const HintTarget* marked = world().FindObjectOfType<HintTarget>()) {
    const Vec3 at = marked->transform().position();
    return {at.x + marked->offset.x, at.y + marked->offset.y, kRingDepth};
  }
  const Vec3 at = goal ? goal->transform().position() : Vec3{};
  return {at.x, at.y, kRingDepth};
}

void HintGuide::Show(int steps) {
  shown_ = steps;
  if (ring) {
    ring->SetActive(steps >= 1);
    if (steps >= 1) ring->transform().SetPosition(TargetPosition());
  }
  const bool ghostShown = steps >= 2 && solution_ && launcher;
  if (ghost) ghost->SetActive(ghostShown);
  if (ghostShown) PlaceGhost();
}

void HintGuide::PlaceGhost() {
  if (!ghost || !launcher || !solution_) return;
  const engine::Camera* camera = engine::Camera::Main(world());
  const BallSoccer* kicker = launcher->GetComponent<BallSoccer>();
  if (!camera || !kicker) return;
  // The pull as the player's finger would make it on this screen, turned into the handle's
  // travel in the world through the camera (screen y runs up, the script's down).
  const Vec2 pull =
      hints::PullOnScreen(solution_->firstPull, camera->pixelWidth(), camera->pixelHeight());
  const Vec3 from = camera->ScreenToWorldPoint({0, 0, 10});
  const Vec3 to = camera->ScreenToWorldPoint({pull.x, -pull.y, 10});
  // The launcher's own aim: the ball leaves against the pull, `power` times as fast.
  const Vec2 velocity = Vec2(from.x - to.x, from.y - to.y) * kicker->power;
  const float g = engine::PhysicsSystem::Of(world()).gravity().Length();
  const TrajectoryPreview::Path path =
      TrajectoryPreview::PathFrom(launcher->transform().position(), velocity, g);
  int k = 0;
  for (engine::Object* dot : ghost->transform().children()) {
    const float seconds = ghostSpacing * static_cast<float>(++k);
    dot->transform().SetPosition(TrajectoryPreview::PointOn(path, seconds));
  }
}

}  // namespace game
