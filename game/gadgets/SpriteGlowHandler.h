#pragma once
// The lit and unlit look of a picked scene object drawn with a sprite: the pages light it while
// it is pressed.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace game {

class SpriteGlowHandler : public engine::Component {
 public:
  engine::SpritePtr normalSprite;
  engine::SpritePtr glowSprite;

  static void Reflect(engine::TypeBuilder<SpriteGlowHandler>& t);

  /// Shows glowSprite / normalSprite on this object's sprite renderer.
  void SetGlowSprite();
  void SetNormalSprite();

 private:
  void Show(const engine::SpritePtr& sprite);
};

}  // namespace game
