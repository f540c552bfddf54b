#pragma once
// The picked-object flow's level-failed page, one of the level's result pages. It keeps no score;
// the one value it writes is the count of its showings, for the level's hints. "levelF" leads to
// the level page, "retryF" and "continueF" play the level again. Its controls are picked by a ray
// from the page's own camera on every layer but the one the level's own pickable things use; a
// pressed control stays lit until the next press.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace game {

class LevelFailed : public engine::Component {
 public:
  engine::Handle<engine::Camera> thisCamera;

  static void Reflect(engine::TypeBuilder<LevelFailed>& t);

  /// Each opening: counted for the level's hints, and the level's top banner goes.
  void OnEnable() override;
  void Update() override;

  /// The object glowing now (none before the first press).
  engine::Object* currentObj() const { return currentObj_.Get(); }

 private:
  void CheckPick();
  void PlayLevelAgain();

  engine::Handle<engine::Object> currentObj_;
};

}  // namespace game
