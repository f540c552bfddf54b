#include "game/level/BallSoccer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Assists.h"
#include "game/gadgets/OnCollisionObjDAct.h"
#include "game/level/CameraManager.h"
#include "game/level/DotSlider.h"
#include "game/level/GameManager.h"
#include "game/level/ImageTimer.h"
#include "game/level/MyPlayerSoccer.h"
#include "game/level/SoccerBallMan.h"
#include "game/level/TrajectoryPreview.h"

namespace game {

using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr double kArmingPause = 0.01;
constexpr double kReArmDelay = 0.55;
constexpr float kBallGravityScale = 0.5f;
constexpr float kBallDepth = 1;
constexpr float kMaxArrowLength = 1.5f;
constexpr float kSwapDistance = 5;
constexpr double kReBaseDelay = 0.1;
constexpr double kReBaseResume = 0.2;

bool ActiveInScene(const Handle<Object>& object) { return object && object->activeInHierarchy(); }

void SetActive(const Handle<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

CameraManager* MainCameraManager(engine::World& world) {
  Object* camera = world.FindWithTag("MainCamera");
  return camera ? camera->GetComponent<CameraManager>() : nullptr;
}

void Kick(const Handle<Object>& figure) {
  if (figure) figure->SendMessage("StartAnimation");
}

Vec3 MainCameraPosition(engine::World& world) {
  Object* camera = world.FindWithTag("MainCamera");
  return camera ? camera->transform().position() : Vec3{};
}

// The z a template gives its root, so the arrow sits at the dots' depth.
float TemplateDepth(engine::World& world, const std::string& templateName) {
  std::string error;
  const nlohmann::json* data = world.templates().Get(templateName, error);
  if (!data || !data->contains("position")) return 0;
  const nlohmann::json& position = (*data)["position"];
  if (!position.is_array() || position.size() < 3 || !position[2].is_number()) return 0;
  return position[2].get<float>();
}

void HidePlane(Object& dot) {
  if (Object* plane = dot.FindChild("plane"))
    if (auto* mesh = plane->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace

void BallSoccer::Reflect(engine::TypeBuilder<BallSoccer>& t) {
  t.Field("MyPlayerObj1", &BallSoccer::MyPlayerObj1);
  t.Field("MyPlayerObj2", &BallSoccer::MyPlayerObj2);
  t.Field("TrajectoryPointPrefeb", &BallSoccer::TrajectoryPointPrefeb);
  t.Field("BallPrefb", &BallSoccer::BallPrefb);
  t.Field("ball", &BallSoccer::ball);
  t.Field("isPressed", &BallSoccer::isPressed);
  t.Field("isBallThrown", &BallSoccer::isBallThrown);
  t.Field("power", &BallSoccer::power);
  t.Field("numOfTrajectoryPoints", &BallSoccer::numOfTrajectoryPoints);
  t.Field("trajectoryPoints", &BallSoccer::trajectoryPoints);
  t.Field("arrowDirection", &BallSoccer::arrowDirection);
  t.Field("GameM", &BallSoccer::GameM);
  t.Field("LastObj", &BallSoccer::LastObj);
  t.Field("shouldSwitchByPass", &BallSoccer::shouldSwitchByPass);
  t.Field("isCreated", &BallSoccer::isCreated);
  t.Field("startGame", &BallSoccer::startGame);
  t.Field("startPos", &BallSoccer::startPos);
  t.Field("dragObj", &BallSoccer::dragObj);
  t.Field("currentpos", &BallSoccer::currentpos);
  t.Field("target", &BallSoccer::target);
  t.Field("v_diff", &BallSoccer::v_diff);
  t.Field("atan2", &BallSoccer::atan2);
  t.Field("currentPlayerObj", &BallSoccer::currentPlayerObj);
  t.Field("startPosition", &BallSoccer::startPosition);
  t.Operation("createBall", &BallSoccer::createBall);
  t.Operation("ResetToThroughAgain", &BallSoccer::ResetToThroughAgain);
  t.Operation("ResetToThrough", &BallSoccer::ResetToThrough);
  t.Operation("SwitchToPos", &BallSoccer::SwitchToPos);
  t.Operation("SwitchByBuzzer", &BallSoccer::SwitchByBuzzer);
  t.Operation("StartTrijectroryPoints", &BallSoccer::StartTrijectroryPoints);
  t.Operation("RemoveTrijectoryPoints", &BallSoccer::RemoveTrijectoryPoints);
  t.Operation("ArrowDirectionHandle", &BallSoccer::ArrowDirectionHandle);
  t.Operation("CheckRPointToSwitchPlayer", &BallSoccer::CheckRPointToSwitchPlayer);
  t.Operation("RecreateTrijectory", &BallSoccer::RecreateTrijectory);
}

// --- lifecycle --------------------------------------------------------------------------------

void BallSoccer::OnEnable() {
  engine::Log::Info("Me Enable");
  if (auto* reactor = object().GetComponent<OnCollisionObjDAct>()) {
    reactor->EnableMessage();
    engine::Log::Info("Found Some THing");
  }
}

void BallSoccer::Start() {
  if (!arrowDirection) CreateArrow();
  if (!startPos) {
    Object* handle = world().Find("DragPoint");
    startPos = handle;
    dragObj = handle;
  }
  if (dragObj) dragObj->transform().SetPosition(transform().position());
  GameM = world().FindObjectOfType<GameManager>();
  currentPlayerObj = {MyPlayerObj1, MyPlayerObj2};
  // The ball is copied from its template at the first aim; reading the file now keeps the disk
  // out of that frame.
  std::string unread;
  if (!world().templates().Get(BallPrefb, unread)) engine::Log::Warning(unread);
  trajectoryPoints.clear();
  StartSequence(StartTrijectroryPoints());
}

void BallSoccer::OnSceneLoaded() {
  // Every launcher of the level, the teammates waiting inactive for a pass as well (they hear of
  // no load): a pass would otherwise make sixty dots in the frame it reaches one.
  std::vector<engine::Handle<BallSoccer>> launchers;
  for (const auto& o : world().objects())
    if (!o->destroyed())
      for (BallSoccer* launcher : o->GetComponents<BallSoccer>()) launchers.emplace_back(launcher);
  for (const engine::Handle<BallSoccer>& launcher : launchers)
    if (launcher) launcher->MakeAhead();
}

void BallSoccer::MakeAhead() {
  if (!arrowDirection) CreateArrow();
  // Start arms the launcher with this row, as a re-arm takes back the row it put away.
  if (trajectoryPoints.empty() && spareDots_.empty()) {
    CreateTrajectoryDots();
    PutAwayTrajectoryDots();
  }
}

void BallSoccer::Update() {
  if (GameManager::globalStop || !CameraManager::isStart || isBallThrown) return;
  // Between a release and its launch the ball is spoken for: a quick second tap must neither
  // move the aim the launch will use nor start a second launch of the same ball.
  if (Kicking()) return;
  // A press that began on a button (pause, restart, help) is the button's, never an aim.
  if (engine::UiSystem::PressTakenByUi(world())) return;
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  if (!startGame) {
    // The figures have just swapped and the aim is being re-based. A finger let go now still
    // throws: the shot the frozen dots show, which is the last aim the player saw.
    if (isPressed && input.pointerReleased()) Release(shownFrom_, shownTo_);
    return;
  }
  const Vec2 pointer = input.pointerPosition();
  if (input.pointerWentDown() && !SoccerBallInPlay()) {
    startPos = dragObj;
    currentpos = Vec3(pointer, 0);
    startPosition = HandlePosition();
  }
  if (input.pointerHeld() && !isPressed && !SoccerBallInPlay()) {
    if (engine::Distance(pointer, currentpos.xy()) > kAimThreshold) {
      startPosition = HandlePosition();
      isPressed = true;
      if (!isCreated) StartSequence(StartTrijectroryPoints());
      if (!ball) createBall();
    }
  } else if (input.pointerReleased()) {
    Release(startPosition, HandlePosition());
  }
  if (isPressed) AimStep();
}

void BallSoccer::Release(Vec3 from, Vec3 to) {
  const bool aimed = isPressed;
  isPressed = false;
  // Only a release that ends an aim throws: a tap, or a press let go in the frame the dots were
  // being made, leaves the ball for the next aim instead of kicking it with no pull at all.
  if (!aimed || isBallThrown) return;
  launchFrom_ = from;
  launchTo_ = to;
  kick_ = StartSequence(throwBall(static_cast<float>(kKickDelay)));
}

bool BallSoccer::Kicking() const { return kick_ != 0 && world().scheduler().IsRunning(kick_); }

void BallSoccer::AimStep() {
  const Vec3 handle = HandlePosition();
  const Vec2 v = GetForceFrom(startPosition, handle);
  // Scaled by the frame time, so the launch point only leans a little toward the aim.
  const float lean =
      std::atan2(v.y, v.x) * engine::kRad2Deg * static_cast<float>(world().time().deltaTime());
  transform().SetRotation(lean);
  const float d = engine::Distance(startPosition, handle);
  if (arrowDirection && d >= -kMaxArrowLength && d <= kMaxArrowLength)
    arrowDirection->transform().localScale = {-d, 1, 1};
  shownFrom_ = startPosition;
  shownTo_ = handle;
  setTrajectoryPoints(transform().position(), Vec3(v, 0));
  ArrowDirectionHandle();
}

// --- forces ---------------------------------------------------------------------------------

// The aim sensitivity scales the pull itself, the same for the dots and the launch, so the dots
// still show the shot that will be taken. At the usual sensitivity the factor is exactly 1 and
// every number stays as it always was.
Vec2 BallSoccer::GetForceFrom(Vec3 from, Vec3 to) const {
  const float drag = CurrentAssists().DragFactor();
  return Vec2(from.x - to.x, from.y - to.y) * drag * power;
}

Vec2 BallSoccer::GetForceFrom2(Vec3 from, Vec3 to) const {
  const float drag = CurrentAssists().DragFactor();
  return Vec2(from.x - to.x, from.y - to.y) * drag * (power * kForceFactor);
}

// --- the throw ------------------------------------------------------------------------------

void BallSoccer::createBall() {
  Object* copy = world().Instantiate(BallPrefb);
  if (!copy) return;
  ball = copy;
  if (auto* man = copy->GetComponent<SoccerBallMan>()) {
    man->CurrentballPlayer = currentPlayerObj;
    man->currentBallPoint = this;
  }
  const Vec3 here = transform().position();
  copy->transform().SetPosition({here.x, here.y, kBallDepth});
  copy->SetActive(false);
}

engine::Task BallSoccer::throwBall(float val) {
  co_await engine::Wait(0);
  if (!ball) co_return;
  if (arrowDirection) arrowDirection->transform().localScale = {0, 1, 1};
  // Only the figure that is shown plays its kick; a hidden one ignores the call.
  Kick(MyPlayerObj1);
  Kick(MyPlayerObj2);
  co_await engine::Wait(val);
  if (!ball) co_return;  // taken away during the kick: nothing to launch
  if (GameM) SetActive(GameM->TimerImage, true);
  Object& thrown = *ball;
  thrown.SetActive(true);
  if (auto* body = thrown.GetComponent<engine::Rigidbody2D>()) {
    body->gravityScale = kBallGravityScale;
    body->mass = kMassPerStep * static_cast<float>(engine::PhysicsSystem::kFixedStep);
    body->bullet = true;  // it flies far faster than its own size per step
    // The aim as it was let go: the finger may already be down again for the next throw.
    body->AddForce(GetForceFrom2(launchFrom_, launchTo_));
  }
  isBallThrown = true;
  if (auto* man = thrown.GetComponent<SoccerBallMan>())
    man->followVal = ActiveInScene(MyPlayerObj1) ? 5 : -5;
  if (CameraManager* camera = MainCameraManager(world())) camera->FollowBall();
  engine::AudioSystem::PlayClipAtPoint(world(), "ballClip", MainCameraPosition(world()));
  StartSequence(CallResetForDestroy(static_cast<float>(kBallLifetime), ball));
  if (Object* resting = Child("Ball")) resting->SetActive(false);
}

engine::Task BallSoccer::CallResetForDestroy(float val, Handle<Object> ballObj) {
  co_await engine::Wait(val);
  // Scored, passed or taken by a gadget: that path already settled the throw.
  if (!ballObj || ballObj->destroyed()) co_return;
  if (auto* timer = world().FindObjectOfType<ImageTimer>()) world().Destroy(timer->object());
  DotSlider::alreadyTouch = false;
  world().Destroy(*ballObj);
  StartSequence(ResetToThroughAgain());
  if (CameraManager* camera = MainCameraManager(world())) camera->FollowPlayer();
}

engine::Task BallSoccer::ResetToThroughAgain() {
  // An area blocker may host this sequence, so the launcher could be gone when it resumes.
  Handle<BallSoccer> self(this);
  co_await engine::Wait(kReArmDelay);
  if (!self) co_return;
  // No dots shown means another clean-up of the same ball got here first: one throw per ball.
  if (!PutAwayTrajectoryDots()) co_return;
  if (GameM) GameM->DeductBall();
  if (!self) co_return;
  if (Object* resting = Child("Ball")) resting->SetActive(true);
  ball.Reset();
  isPressed = false;
  isBallThrown = false;
}

void BallSoccer::ResetToThrough() {
  if (Object* resting = Child("Ball")) resting->SetActive(true);
  ball.Reset();
  isPressed = false;
  isBallThrown = false;
}

// --- the preview ----------------------------------------------------------------------------

engine::Task BallSoccer::StartTrijectroryPoints() {
  isCreated = true;
  startGame = false;
  isPressed = false;
  isBallThrown = false;
  CreateTrajectoryDots();
  co_await engine::Wait(kArmingPause);
  startGame = true;
}

void BallSoccer::CreateArrow() {
  Object* arrow = world().Instantiate("Arrow");
  if (!arrow) return;
  arrowDirection = arrow;
  arrow->transform().SetParent(&object(), false);
  arrow->transform().localPosition = {0, 0, TemplateDepth(world(), TrajectoryPointPrefeb)};
  arrow->transform().localScale = {0, 1, 1};  // hidden until the first aim gives it a length
}

void BallSoccer::CreateTrajectoryDots() {
  // The row put away at the last re-arm comes back as it was (nearest two hidden, the last one
  // named): sixty copies of the template in the frame of a press would stall that frame.
  const bool spareRowWhole =
      !spareDots_.empty() &&
      std::all_of(spareDots_.begin(), spareDots_.end(),
                  [](const Handle<Object>& dot) { return dot && !dot->destroyed(); });
  if (spareRowWhole) {
    for (const Handle<Object>& dot : spareDots_) dot->SetActive(true);
    trajectoryPoints = std::move(spareDots_);
    spareDots_.clear();
    return;
  }
  for (const Handle<Object>& dot : spareDots_)
    if (dot) world().Destroy(*dot);
  spareDots_.clear();
  for (int i = 0; i < numOfTrajectoryPoints; ++i) {
    Object* dot = world().Instantiate(TrajectoryPointPrefeb);
    if (!dot) return;
    // The two nearest dots would sit on the figure's feet; they stay invisible.
    if (i <= 1) HidePlane(*dot);
    if (i >= numOfTrajectoryPoints - 1) {
      dot->name = "LastPoint";
      LastObj = dot;
    }
    trajectoryPoints.insert(trajectoryPoints.begin() + i, dot);
  }
}

bool BallSoccer::PutAwayTrajectoryDots() {
  if (trajectoryPoints.empty()) return false;
  for (const Handle<Object>& dot : trajectoryPoints) SetActive(dot, false);
  spareDots_ = std::move(trajectoryPoints);
  trajectoryPoints.clear();
  isCreated = false;
  return true;
}

bool BallSoccer::RemoveTrijectoryPoints() {
  // A goal or a pass: this launcher's row is done with, so nothing is kept for a next aim.
  for (const Handle<Object>& dot : spareDots_)
    if (dot) world().Destroy(*dot);
  spareDots_.clear();
  if (trajectoryPoints.empty()) return false;
  for (const Handle<Object>& dot : trajectoryPoints)
    if (dot) world().Destroy(*dot);
  trajectoryPoints.clear();
  isCreated = false;
  return true;
}

void BallSoccer::setTrajectoryPoints(Vec3 start, Vec3 velocity) {
  // Gravity as it is now: a gadget that changes it moves the dots on the next placement. The
  // game's dots fall with the world's full gravity, so they overshoot the drop of the real ball;
  // the exact preview assist has them fall as the ball does, at its own gravity scale.
  float g = engine::PhysicsSystem::Of(world()).gravity().Length();
  if (CurrentAssists().exactPreview) g *= kBallGravityScale;
  const TrajectoryPreview::Path path = TrajectoryPreview::PathFrom(start, velocity.xy(), g);
  for (size_t k = 0; k < trajectoryPoints.size(); ++k)
    if (Object* dot = trajectoryPoints[k].Get())
      dot->transform().SetPosition(TrajectoryPreview::DotOn(path, static_cast<int>(k)));
  CheckRPointToSwitchPlayer();
}

void BallSoccer::ArrowDirectionHandle() {
  if (trajectoryPoints.empty() || !trajectoryPoints.front()) return;
  Object& first = *trajectoryPoints.front();
  target = &first;
  v_diff = first.transform().position() - transform().position();
  atan2 = std::atan2(0.5f * v_diff.y, 0.5f * v_diff.x);
  if (arrowDirection) arrowDirection->transform().SetRotation(atan2 * engine::kRad2Deg);
}

void BallSoccer::CheckRPointToSwitchPlayer() {
  // The aim turns backward when the path's far end lies more than 5 units behind the launch point
  // on the side the shown figure faces. Measured from the launch point, never from the finger:
  // the press may land anywhere on the screen, and where it landed says nothing about the shot.
  if (!LastObj || !isPressed) return;
  const float from = transform().position().x;
  const float e = LastObj->transform().position().x;
  if (!ActiveInScene(MyPlayerObj2) && e < from - kSwapDistance) {
    ReBase();
    SetActive(MyPlayerObj2, true);
    SetActive(MyPlayerObj1, false);
    return;
  }
  if (ActiveInScene(MyPlayerObj1)) return;
  if (e > from + kSwapDistance) {
    ReBase();
    SetActive(MyPlayerObj1, true);
    SetActive(MyPlayerObj2, false);
  }
}

void BallSoccer::ReBase() {
  if (FigureShouldNotAdjust(MyPlayerObj1) || FigureShouldNotAdjust(MyPlayerObj2)) return;
  startGame = false;
  StartSequence(RecreateTrijectory(0));
}

engine::Task BallSoccer::RecreateTrijectory(int /*val*/) {
  // The finger is now on the other side of the figure: measure the aim again from there.
  co_await engine::Wait(kReBaseDelay);
  startPosition = HandlePosition();
  co_await engine::Wait(kReBaseResume);
  startGame = true;
}

// --- figures --------------------------------------------------------------------------------

void BallSoccer::SwitchToPos() {
  if (shouldSwitchByPass) FlipFigures();
}

void BallSoccer::SwitchByBuzzer() { FlipFigures(); }

void BallSoccer::FlipFigures() {
  const bool firstShown = ActiveInScene(MyPlayerObj1);
  SetActive(MyPlayerObj1, !firstShown);
  SetActive(MyPlayerObj2, firstShown);
}

bool BallSoccer::FigureShouldNotAdjust(const Handle<Object>& figure) const {
  if (!figure) return false;
  auto* player = figure->GetComponent<MyPlayerSoccer>();
  return player && player->shouldNotAdjust;
}

// --- helpers --------------------------------------------------------------------------------

bool BallSoccer::SoccerBallInPlay() const { return world().FindWithTag("SoccerBall") != nullptr; }

Vec3 BallSoccer::HandlePosition() const {
  return dragObj ? dragObj->transform().position() : Vec3{};
}

Object* BallSoccer::Child(std::string_view name) const { return object().FindChild(name); }

}  // namespace game
