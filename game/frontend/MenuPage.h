#pragma once
// The picked-object flow's menu: the objects "play", "help", "about" and "quit" of the scene are
// hit by a ray from the menu's camera. The pressed one glows until the pointer is let go; the
// menu then plays its leaving animation and changes scene, except "quit", which leaves at once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"

namespace game {

class MenuPage : public engine::Component {
 public:
  engine::Handle<engine::Camera> thisCamera;
  /// Both hear "Index" = 1 when a scene change starts.
  engine::Handle<engine::Animator> buttonAnim;
  engine::Handle<engine::Animator> titleAnim;

  /// The time from a press to its animation and click, and from there to the new scene.
  static constexpr double kAnimationDelay = 0.35;
  static constexpr double kLeaveDelay = 1.0;

  static void Reflect(engine::TypeBuilder<MenuPage>& t);

  /// Keeps the menu music going: finds it or makes it, at this scene's camera.
  void Awake() override;
  /// The menu stays lit while the game runs: nobody touches the screen while reading it.
  void Start() override;
  void Update() override;

  /// The object glowing now (none between presses).
  engine::Object* currentHitObj() const { return currentHitObj_.Get(); }

 private:
  void CheckPick();
  engine::Task ChangeScene(std::string scene);

  engine::Handle<engine::Object> currentHitObj_;
};

}  // namespace game
