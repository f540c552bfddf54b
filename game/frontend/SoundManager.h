#pragma once
// The game's sound switch: one saved setting ("IsSound", "ON" or "OFF") applied to the master
// listener volume, which every effect and every piece of music passes through, so nothing else
// needs muting on its own. The world-flow menu has a switch of its own ("Sound", 0 on, 1 muted);
// this one keeps the two keys saying the same, so that a press of either holds everywhere.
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
  /// Shows the face of the menu's sound button (if the scene has the menu) that matches the
  /// volume just applied.
  void Start() override;

  /// Applies the saved setting: full volume when "IsSound" is exactly "ON" (or absent), else 0.
  /// A menu switch ("Sound" 0 or 1) that says otherwise was pressed later and wins; "IsSound" is
  /// rewritten to match it.
  void CheckSound();
  /// Flips the saved setting and the volume; an absent or unknown value turns sound on. "Sound"
  /// is written to match.
  void SwitchSound();
  /// An entry point for a scene control; it does nothing.
  void ButtonClick() {}
};

}  // namespace game
