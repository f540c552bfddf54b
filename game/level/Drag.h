#pragma once
// Lets the player grab level objects under the pointer and move them (on a camera: the pointer
// is projected through this object's camera). Bodies tagged "tack" or "candy" are pulled on a
// spring toward the pointer; a "tack" without a body is carried directly under it. A tack is
// left kinematic where it was let go; a candy falls again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace game {

class Drag : public engine::Component {
 public:
  /// True: the first touch drives the drag; false: the secondary mouse button does.
  bool forTouchScreen = false;
  /// Follows the pointer and carries the spring; made at start when the scene gives none.
  engine::Handle<engine::Object> dragger;
  /// The physics layers that can be grabbed.
  int layerMask = -1;
  /// The dragger's spring, looked up at start.
  engine::Handle<engine::SpringJoint2D> springJoint;
  /// The body last grabbed; kept after release.
  engine::Handle<engine::Rigidbody2D> connectedRB;
  /// A body hangs on the spring.
  bool dragging = false;
  /// The first object found under the pointer during this press.
  engine::Handle<engine::Object> hitObject;
  /// A body-less tack is being carried directly.
  bool movingTransform = false;

  /// Depth at which dragged things and the dragger sit.
  static constexpr float kDragZ = -1;

  static void Reflect(engine::TypeBuilder<Drag>& t);

  void Start() override;
  void Update() override;

 private:
  bool Pressed() const;
  engine::Vec2 PointerWorld() const;
  void Release();
  void DragStep(engine::Vec2 w);
  bool TryGrab(engine::Object& hit, engine::Vec2 point);
};

}  // namespace game
