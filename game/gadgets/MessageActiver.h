#pragma once
// Starts the team-play message when something in the scene (an animation event, say) calls
// ActiveMessage: the message waits disabled until then.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/TeamWorkMessage.h"

namespace game {

class MessageActiver : public engine::Component {
 public:
  engine::Handle<TeamWorkMessage> team;

  static void Reflect(engine::TypeBuilder<MessageActiver>& t);

  /// Enables `team`, which starts its reveal the first time.
  void ActiveMessage();
};

}  // namespace game
