#pragma once
// A piece that hides (and may destroy) a set of objects when the ball hits it, and shows a
// message object whenever the launcher on its object becomes active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class OnCollisionObjDAct : public engine::Component {
 public:
  engine::Handle<engine::Object> messageObj;
  std::vector<engine::Handle<engine::Object>> objToDeActivat;
  bool shouldDestroy = false;

  static void Reflect(engine::TypeBuilder<OnCollisionObjDAct>& t);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Activates messageObj if it is set and still exists.
  void EnableMessage();
};

}  // namespace game
