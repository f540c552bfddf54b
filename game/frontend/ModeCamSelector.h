#pragma once
// The picked-object flow's mode page ("ModeSelection"): three mode objects in a list the player
// can drag sideways. A lock covers each mode not yet open; pressing a locked mode lights its lock
// until the pointer is let go. A press counts only if the list has not moved 0.2 s later, so a
// drag that starts on a mode never chooses it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ModeCamSelector : public engine::Component {
 public:
  engine::Handle<engine::Object> lock2;
  engine::Handle<engine::Object> lock3;
  /// The lock glowing now.
  engine::Handle<engine::Object> currentObj;
  /// The list; its anchored x tells a press from a drag.
  engine::Handle<engine::RectTransform> rectT;

  /// How long a press waits before it counts, and from the click to the level page.
  static constexpr double kClickCheckDelay = 0.2;
  static constexpr double kLoadDelay = 0.5;

  static void Reflect(engine::TypeBuilder<ModeCamSelector>& t);

  /// Takes the camera of its own object and hides the locks of the open modes.
  void Start() override;
  void Update() override;

 private:
  engine::Task ClickCheck(engine::Handle<engine::Object> pressed);
  engine::Task LoadLevelPage(double delay);
  void Choose(int mode);

  engine::Handle<engine::Camera> cam_;
};

}  // namespace game
