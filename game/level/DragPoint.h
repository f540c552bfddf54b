#pragma once
// The drag handle (the scene object "DragPoint"). It jumps under the finger when a press goes down
// and follows it while held, so the launcher measures how far the finger has moved since the aim
// began, wherever on the screen the press landed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class DragPoint : public engine::Component {
 public:
  engine::Vec3 screenPoint;  // the handle in screen pixels at the press, its depth as z
  int count = 0;             // presses since the last release; > 0 while following

  static void Reflect(engine::TypeBuilder<DragPoint>& t);

  void Update() override;

 private:
  void FollowPointer(engine::Vec2 pointer, bool flattenZ);
};

}  // namespace game
