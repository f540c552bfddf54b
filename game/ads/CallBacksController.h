#pragma once
// The receiver the ad manager notifies once per reward earned from a rewarded ad. Granting
// something for it is not part of the game yet: the hook is there for when it is.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CallBacksController : public engine::Component {
 public:
  /// The process-wide receiver, set when it starts; its object does not survive scene loads.
  static engine::Handle<CallBacksController> instance;

  static void Reflect(engine::TypeBuilder<CallBacksController>& t);

  void Start() override;
  /// A rewarded ad earned its reward; nothing is granted, only noted in the debug log.
  void CallBackVideoWatched();
};

}  // namespace game
