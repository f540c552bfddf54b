#pragma once
// Lets chosen colliders pass through this object's collider for good (a piece the ball must fly
// through, while everything else still hits it).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

namespace game {

class CollisionIgnorer : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Collider2D>> otherCollider;

  static void Reflect(engine::TypeBuilder<CollisionIgnorer>& t);

  void Start() override;
};

}  // namespace game
