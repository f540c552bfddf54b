#pragma once
// The help scene's page: it keeps the menu music going when the player opens help from the
// menu. Its pictures and references are there for the scene; the page itself reads none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace game {

class HelpPage : public engine::Component {
 public:
  engine::Handle<engine::Object> bg;
  engine::Handle<engine::Object> nxtbtn;
  engine::Handle<engine::Object> backBtn;
  engine::Handle<engine::Object> backtomenu;
  engine::Handle<engine::Object> helpScreen;
  std::vector<engine::Handle<engine::Object>> pages;
  engine::SpritePtr normalNext;
  engine::SpritePtr glowNext;
  engine::SpritePtr normalBack;
  engine::SpritePtr glowBack;
  engine::SpritePtr backFGlow;
  engine::SpritePtr backFNormal;

  static void Reflect(engine::TypeBuilder<HelpPage>& t);
  void Awake() override;

  /// Finds or makes the menu music object and moves it to this scene's camera.
  void RePositionIT();
};

}  // namespace game
