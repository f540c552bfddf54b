/*
 * Enables the linked message component on request; with team unset or gone, the call does nothing.
 */
#include "game/gadgets/MessageActiver.h"

namespace game {

void MessageActiver::Reflect(engine::TypeBuilder<MessageActiver>& t) {
  t.Field("team", &MessageActiver::team);
  t.Operation("ActiveMessage", &MessageActiver::ActiveMessage);
}

void MessageActiver::ActiveMessage() {
  if (team) team->SetEnabled(true);
}

}  // namespace game
