#pragma once
// An in-level help overlay: up to five help images and a closing sequence that lets the level
// begin (the team-play message starts and the launcher's input lock is cleared).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HelpInGame : public engine::Component {
 public:
  engine::Handle<engine::Object> help1;
  engine::Handle<engine::Object> help2;
  engine::Handle<engine::Object> help3;
  engine::Handle<engine::Object> help4;
  engine::Handle<engine::Object> help5;
  /// The help page shown by CheckIndex, 1 to 5; 6 or more closes the help.
  int indexCount = 1;

  static void Reflect(engine::TypeBuilder<HelpInGame>& t);

  /// Shows the help image of indexCount, or closes the help after the last one.
  void CheckIndex();
  /// Starts the closing sequence: team-play message, input unlocked, help object destroyed.
  void StartTheGame();
  /// An entry point for a scene control; it does nothing.
  void ButtonClick() {}

 private:
  engine::Task CloseHelp();
};

}  // namespace game
