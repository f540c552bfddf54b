#pragma once
// A switch that hides a set of objects when told to (the ball tells it when it breaks a rope).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class OnMessageDeActivator : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> objToDeActive;
  std::vector<engine::Handle<engine::Object>> objToActive;

  static void Reflect(engine::TypeBuilder<OnMessageDeActivator>& t);

  /// Deactivates every object of objToDeActive, in list order.
  void DeActiveObj();
  /// Deactivates (not activates: levels rely on it) every object of objToActive, in list order.
  void ActiveObj();
};

}  // namespace game
