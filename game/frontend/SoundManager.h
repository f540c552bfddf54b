#pragma once
// The game's sound switch: one saved setting ("IsSound", "ON" or "OFF") applied to the master
// listener volume, which every effect and every piece of music passes through, so nothing else
// needs muting on its own.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace game {

class SoundManager : public engine::Component {
 public:
  /// Pictures of the switch's two states; the scene's button shows them, the switch never does.
  engine::SpritePtr soundOn;
  engine::SpritePtr soundOff;

  static void Reflect(engine::TypeBuilder<SoundManager>& t);
  void Awake() override;

  /// Applies the saved setting: full volume when "IsSound" is exactly "ON" (or absent), else 0.
  void CheckSound();
  /// Flips the saved setting and the volume; an absent or unknown value turns sound on.
  void SwitchSound();
  /// An entry point for a scene control; it does nothing.
  void ButtonClick() {}
};

}  // namespace game
