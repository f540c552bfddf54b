#pragma once
// The drag handle (the scene object "DragPoint"). It jumps under the finger when a press goes down
// and follows it while held, so the launcher measures how far the finger has moved since the aim
// began, wherever on the screen the press landed.
//
// While a press lasts the handle follows the finger's travel on the screen, not the world that
// happens to be under it: when the camera moves during the press (it jumps 10 units when the
// figures swap sides), a still finger leaves the handle where it was. Otherwise that jump would
// read as a 10-unit pull, undo the aim and swap the figures straight back.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
}

namespace game {

class DragPoint : public engine::Component {
 public:
  engine::Vec3 screenPoint;  // the handle in screen pixels at the press, its depth as z
  int count = 0;             // presses since the last release; > 0 while following

  static void Reflect(engine::TypeBuilder<DragPoint>& t);

  void Update() override;

 private:
  void FollowPointer(engine::Vec2 pointer, bool flattenZ);
  // The main camera, looked up once a press and kept while it stays the main camera: finding it
  // means a walk over every object, and the handle moves every frame of a drag.
  engine::Camera* MainCamera();

  engine::Handle<engine::Camera> camera_;
  // Where that camera stood when the press went down.
  engine::Vec3 cameraAtPress_;
};

}  // namespace game
