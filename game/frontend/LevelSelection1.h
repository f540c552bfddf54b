#pragma once
// The picked-object flow's level page ("LevelSelection"): twenty level objects of the chosen mode
// in a list the player can drag sideways, each named by its number in the mode ("1" to "20") and
// tagged "LevelBtn", with its lock as a child "Lock" + that number. A level shows its lock unless
// the saved key of that level of that mode says it is open; the first level of a mode is always
// open. A press on an open level counts if the list has not moved 0.2 s later.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace game {

class LevelSelection1 : public engine::Component {
 public:
  engine::Handle<engine::Camera> thisCamera;
  /// The face a locked level's button takes.
  engine::SpritePtr LockSprite;
  /// Element i is the button of level i of the mode; element 0 stands for no level and is never
  /// drawn, element 1 is always open.
  std::vector<engine::Handle<engine::SpriteRenderer>> levels;
  /// The lock over each button, indexed as `levels`.
  std::vector<engine::Handle<engine::SpriteRenderer>> locks;
  engine::Handle<engine::RectTransform> rectT;

  static constexpr double kClickCheckDelay = 0.2;
  static constexpr double kLoadDelay = 0.5;

  static void Reflect(engine::TypeBuilder<LevelSelection1>& t);

  /// Keeps the menu music going: finds it or makes it, at this scene's camera.
  void Awake() override;
  /// Draws the locks of the mode in "ModeNo".
  void Start() override;
  void Update() override;

  /// How far the mode's numbers are from the game's: 0, 20 or 40 for modes 1 to 3.
  static int ModeOffset(int mode);

 private:
  void CheckPick();
  engine::Task ClickCheck(engine::Handle<engine::Object> pressed);
  // The on-screen diagnostic line, when the scene has an object "TextT" to show it.
  void Diagnose(const std::string& text, bool append);
};

}  // namespace game
