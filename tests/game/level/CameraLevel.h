#pragma once
// A small level for the camera, screen-fitting, team-play, goal-net and dragging tests: the
// indicator, the level's sound object, the preview dot, the arrow and the goal celebration as
// tiny templates, short clips for the level's sounds, physics, scripted input and a silent sound
// system that remembers what played.
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/level/CameraManager.h"
#include "game/level/CameraTypes.h"
#include "tests/support/ContentWorldTest.h"

namespace kstest {

class CameraLevel : public ContentWorldTest {
 protected:
  CameraLevel() {
    content_.Template("indicatorCam", R"({"name": "indicatorCam", "position": [0, 3, -2.53]})");
    content_.Template("InGameAudio", R"({"name": "InGameAudio"})");
    content_.Template(
        "TrajectoryPoint",
        R"({"name": "TrajectoryPoint", "position": [0, 0, 2], "children": [{"name": "plane"}]})");
    content_.Template("Arrow", R"({"name": "Arrow"})");
    content_.Template("Goal", R"({"name": "Goal"})");
    for (const char* clip : {"bggoal", "levelcompleteBg", "ballClip"}) content_.SilentClip(clip);
  }

  void SetUp() override {
    ContentWorldTest::SetUp();
    RegisterOnce([](engine::TypeRegistry& types) {
      engine::RegisterPhysicsTypes(types);
      engine::RegisterRenderTypes(types);
      game::RegisterCameraTypes(types);
    });
    input_ = &AddInput();
    physics_ = &world().AddSystem(std::make_unique<engine::PhysicsSystem>());
    audio_ = &AddSilentAudio();
  }

  /// An object whose hooks wait until Wake, so a test can set fields first as scene data would.
  engine::Object& Staged(const std::string& name, engine::Object* parent = nullptr) {
    return world().CreateStagedObject(name, parent);
  }
  void Wake(engine::Object& root) { world().Awaken(root); }

  /// The main camera (orthographic size 5 at z = -10) with a camera manager, not yet woken.
  engine::Object& StagedMainCamera(game::CameraManager** manager, float maxBoundery = 0,
                                   float minBoundery = 0) {
    engine::Object& camera = Staged("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().localPosition = {0, 0, -10};
    camera.AddComponent<engine::Camera>();
    auto* m = camera.AddComponent<game::CameraManager>();
    m->maxBoundery = maxBoundery;
    m->minBoundery = minBoundery;
    if (manager) *manager = m;
    return camera;
  }

  /// A rig: a parent holding a launch point (tagged "BallPoint") and the figures "MyPlayer1"
  /// and "MyPlayer2", figure 1 shown.
  engine::Object& MakeRig(const std::string& name, engine::Vec3 launchPoint) {
    engine::Object& rig = world().CreateObject(name);
    engine::Object& point = world().CreateObject("BallPoint", &rig);
    point.tag = "BallPoint";
    point.transform().SetPosition(launchPoint);
    world().CreateObject("MyPlayer1", &rig);
    world().CreateObject("MyPlayer2", &rig).SetActive(false);
    return rig;
  }

  /// How many copies of `name` are live in the world.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (const auto& o : world_->objects())
      if (o->name == name && !o->destroyed()) ++n;
    return n;
  }

  engine::InputSystem* input_ = nullptr;
  engine::PhysicsSystem* physics_ = nullptr;
  engine::AudioSystem* audio_ = nullptr;
};

}  // namespace kstest
