#pragma once
// The menu music object's own behaviour: it outlives menu scene loads, so the music plays on
// without a break between menus, and removes itself once a level scene arrives (a level is the
// one kind of scene with an object named "GameManager").
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class MenuBgSound : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<MenuBgSound>& t);
  void Start() override;
  void OnSceneLoaded() override;
};

}  // namespace game
