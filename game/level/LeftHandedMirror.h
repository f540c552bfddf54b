#pragma once
// Puts a UI element of the level on the other side of the screen while the left-handed assist is
// on, and back when it is turned off: its anchors, pivot and offset mirror about the middle of
// its parent, so an element in the top right corner sits as far into the top left one. A label
// on the same object swaps its left and right alignment too. The element on the level's canvas
// carries one, and so do those of its children that hang off one side of it, so the whole group
// mirrors as one. It follows the assist in force from frame to frame (the store's, or a replay's
// own), so a change on the settings page shows at once.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LeftHandedMirror : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<LeftHandedMirror>& t);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// The element sits mirrored now.
  bool mirrored() const { return mirrored_; }

 private:
  // Mirrors or un-mirrors the element when it is not yet as the assist in force wants it.
  void Follow();
  void Flip();

  bool mirrored_ = false;
};

}  // namespace game
