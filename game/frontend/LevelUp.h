#pragma once
// The picked-object flow's level-complete page, one of the level's result pages. When it first
// opens it moves "Level" on to the next level, folds the level's score into the total, opens the
// next level of the mode and, past the 20th and 40th levels, the next mode. Its controls
// "levelUp", "retryUp" and "continueUp", and "replayUp" and "codeUp" for the level's best run,
// are picked by a ray from the page's own camera, on the page's own layers. A replayed win shows
// the page again and moves nothing on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace game {

class LevelUp : public engine::Component {
 public:
  /// ": " + score, then ": " + total, on two lines.
  engine::Handle<engine::TextMesh> scoreMesh;
  engine::Handle<engine::Camera> thisCamera;

  static constexpr double kLevelPageDelay = 2.0;
  static constexpr double kNextLevelDelay = 1.5;
  static constexpr double kModePageDelay = 0.15;

  static void Reflect(engine::TypeBuilder<LevelUp>& t);

  /// Each opening: the level's top banner and the goal's cheer go.
  void OnEnable() override;
  /// Once, at the first opening: the saved progress moves on.
  void Start() override;
  void Update() override;

  /// The object glowing now (none between presses).
  engine::Object* currentObj() const { return currentObj_.Get(); }

 private:
  void CheckPick();
  void Continue();

  engine::Handle<engine::Object> currentObj_;
};

}  // namespace game
