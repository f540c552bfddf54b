#pragma once
// A small level for the launcher's tests, built in code: a main camera (80 pixels per world unit,
// the world origin at the screen's centre), the level's GameManager with three throws, the drag
// handle, and one rig: launch point "BallPoint" at (-3, -2) with its resting "Ball" child, and
// the two figures beside it, figure 1 shown. The templates the launcher loads by name (ball,
// preview dot, arrow, pop-ups, belt dot) are tiny stand-ins in the case's content folder.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/gadgets/GadgetTypes.h"
#include "game/level/BallSoccer.h"
#include "game/level/BookkeepingTypes.h"
#include "game/level/CameraManager.h"
#include "game/level/CameraTypes.h"
#include "game/level/DragPoint.h"
#include "game/level/GameManager.h"
#include "game/level/LauncherTypes.h"
#include "game/level/MyPlayerSoccer.h"
#include "tests/support/ContentWorldTest.h"

namespace launchertest {

/// Writes down every named message its object receives ("MyPlayer1.StartAnimation").
class MessageLog : public engine::Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  static void Reflect(engine::TypeBuilder<MessageLog>& t) {
    t.Operation("StartAnimation", &MessageLog::StartAnimation);
    t.Operation("Break", &MessageLog::Break);
  }
  void StartAnimation() { Note("StartAnimation"); }
  void Break() { Note("Break"); }

 private:
  void Note(const char* message) { Journal().push_back(object().name + "." + message); }
};

class LauncherTest : public kstest::ContentWorldTest {
 protected:
  static constexpr int kThrows = 3;
  static constexpr engine::Vec3 kLaunchPoint{-3, -2, 0};

  LauncherTest() {
    content_.Template("BallSoccer",
                      R"({"name": "BallSoccer", "tag": "SoccerBall", "components": [
                {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2},
                {"type": "SoccerBallMan"}]})");
    content_.Template("TrajectoryPoint",
                      R"({"name": "TrajectoryPoint", "position": [0, 0, 2], "children": [
                {"name": "plane", "components": [{"type": "MeshRenderer"}]}]})");
    content_.Template("Arrow", R"({"name": "Arrow"})");
    for (const char* popUp : {"OneUp", "TwoUp", "ThreeUp", "FourUp"})
      content_.Template(popUp, std::string(R"({"name": ")") + popUp + R"("})");
    content_.Template("dot", R"({"name": "dot", "components": [
                {"type": "BoxCollider2D", "size": [1, 0.2]}, {"type": "ForwardDots"}]})");
    // What the game camera makes for itself, for the tests that put one on the main camera.
    content_.Template("indicatorCam", R"({"name": "indicatorCam"})");
    content_.Template("InGameAudio", R"({"name": "InGameAudio"})");
  }

  void SetUp() override {
    kstest::RegisterOnce([](engine::TypeRegistry& types) {
      engine::RegisterPhysicsTypes(types);
      engine::RegisterRenderTypes(types);
      engine::RegisterAudioTypes(types);
      game::RegisterLauncherTypes(types);
      game::RegisterGadgetTypes(types);
      game::RegisterBookkeepingTypes(types);
      game::RegisterCameraTypes(types);
      types.Register<MessageLog>("MessageLog");
    });
    kstest::ContentWorldTest::SetUp();
    MessageLog::Journal().clear();
    // Later levels of a run: the camera has long opened the launcher's input.
    game::CameraManager::isStart = true;
    input_ = &AddInput();
    BuildLevel();
  }

  /// Builds the level; the launcher starts (and arms) on the first frame.
  virtual void BuildLevel() {
    engine::Object& camera = world().CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>()->orthographicSize = 5;
    level = world().CreateObject("GameManager").AddComponent<game::GameManager>();
    level->noOfBallToThrough = kThrows;
    // Created before the rig, so the handle follows the finger before the launcher reads it.
    handle = &world().CreateObject("DragPoint");
    handle->AddComponent<game::DragPoint>();
    engine::Object& rig = world().CreateObject("Rig");
    figure1 = MakeFigure(rig, "MyPlayer1", kLaunchPoint + engine::Vec3{-0.5f, 0, 0});
    figure2 = MakeFigure(rig, "MyPlayer2", kLaunchPoint + engine::Vec3{0.5f, 0, 0});
    figure2->SetActive(false);
    launchPoint = &world().CreateObject("BallPoint", &rig);
    launchPoint->tag = "BallPoint";
    launchPoint->transform().SetPosition(kLaunchPoint);
    restingBall = &world().CreateObject("Ball", launchPoint);
    launcher = launchPoint->AddComponent<game::BallSoccer>();
    launcher->MyPlayerObj1 = figure1;
    launcher->MyPlayerObj2 = figure2;
  }

  engine::Object* MakeFigure(engine::Object& rig, std::string name, engine::Vec3 at) {
    engine::Object& figure = world().CreateObject(std::move(name), &rig);
    figure.transform().SetPosition(at);
    figure.AddComponent<game::MyPlayerSoccer>();
    figure.AddComponent<MessageLog>();
    return &figure;
  }

  /// The top-left pixel where a world point shows on screen (as input scripts give positions).
  engine::Vec2 PixelOf(engine::Vec2 worldPoint) {
    const engine::Vec3 screen =
        engine::Camera::Main(world())->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
    return input_->FlipY(screen.xy());
  }
  void Press(engine::Vec2 worldPoint) {
    const engine::Vec2 p = PixelOf(worldPoint);
    input_->PointerDown(p.x, p.y);
    Frames(1);
  }
  void MoveTo(engine::Vec2 worldPoint) {
    const engine::Vec2 p = PixelOf(worldPoint);
    input_->PointerMove(p.x, p.y);
    Frames(1);
  }
  void MovePixels(engine::Vec2 from, float dx, float dy) {
    const engine::Vec2 p = PixelOf(from);
    input_->PointerMove(p.x + dx, p.y + dy);
    Frames(1);
  }
  void Release() {
    input_->PointerUp();
    Frames(1);
  }

  /// Presses at `at` and moves 8 pixels right, which begins the aim; returns where it began.
  engine::Vec2 BeginAim(engine::Vec2 at) {
    Press(at);
    const engine::Vec2 start = at + engine::Vec2{0.1f, 0};
    MoveTo(start);
    return start;
  }
  /// Aims with the handle pulled `drag` away from where the aim began, and releases. Returns
  /// once the ball has flown its first physics step.
  void Throw(engine::Vec2 drag, engine::Vec2 at = {2, 1}) {
    const engine::Vec2 start = BeginAim(at);
    MoveTo(start + drag);
    Release();
    for (int i = 0; i < 30 && !launcher->isBallThrown; ++i) Frames(1);
    Frames(1);
  }

  engine::Object* ActiveBall() { return world().FindWithTag("SoccerBall"); }
  std::vector<engine::Object*> Named(std::string_view name) {
    std::vector<engine::Object*> out;
    for (const auto& o : world().objects())
      if (o->name == name && !o->destroyed()) out.push_back(o.get());
    return out;
  }

  engine::InputSystem* input_ = nullptr;
  game::GameManager* level = nullptr;
  engine::Object* handle = nullptr;
  engine::Object* launchPoint = nullptr;
  engine::Object* restingBall = nullptr;
  engine::Object* figure1 = nullptr;
  engine::Object* figure2 = nullptr;
  game::BallSoccer* launcher = nullptr;
};

}  // namespace launchertest
