#pragma once
// A short line over the menu pages that tells the player why a press did not take them where
// they expected: what opens a locked world or level, or that a level is still to come. It is
// feedback, not an error: a calm box that goes by itself after a few seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace game {

class PageNotice : public engine::Component {
 public:
  /// The box shown with the line and hidden after it; inactive in the scene.
  engine::Handle<engine::Object> box;
  /// The text of the line, inside the box.
  engine::Handle<engine::Text> line;
  /// How long a line stays, in seconds of game time.
  double seconds = 2.5;

  static void Reflect(engine::TypeBuilder<PageNotice>& t);

  /// Shows the line, replacing one still shown, and starts its time afresh.
  void Show(const std::string& text);
  /// Takes the box away.
  void Hide();
  /// What the box says while shown; empty when hidden.
  std::string shown() const;

  /// Shows the line on the scene's notice, when the scene has one.
  static void ShowIn(engine::World& world, const std::string& text);
};

}  // namespace game
