#pragma once
// On each launch point of a team-play level: the receiving side of a pass. When the ball thrown
// from this launch point reaches a figure of another rig, the ball names that rig's launch point
// in ObjToPass and sends this object "PassTheBallToOtherPlayer"; the receiving rig then takes
// over, ready to throw at once, and no throw is spent.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PassTheBall : public engine::Component {
 public:
  /// The launch point that receives the pass; written by the ball at the moment of the pass.
  engine::Handle<engine::Object> ObjToPass;

  static void Reflect(engine::TypeBuilder<PassTheBall>& t);

  /// Hands play from this launch point to ObjToPass.
  void PassTheBallToOtherPlayer();
};

}  // namespace game
