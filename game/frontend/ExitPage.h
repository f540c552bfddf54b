#pragma once
// The picked-object flow's exit scene ("ExitPage"): it asks whether to leave the game. The object
// "yes" quits; "no" and the back key go back to the menu. The pressed object glows until the
// pointer is let go, as on the menu.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace game {

class ExitPage : public engine::Component {
 public:
  engine::Handle<engine::Camera> thisCamera;

  static void Reflect(engine::TypeBuilder<ExitPage>& t);

  /// The menu music plays on while the player makes up their mind.
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::Object> currentObj_;
};

}  // namespace game
