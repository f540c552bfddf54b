#pragma once
// The shortcut to the game's store page, for a "rate us" button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class RateManager : public engine::Component {
 public:
  /// The last RateManager created (empty once it is destroyed).
  static engine::Handle<RateManager> instance;

  std::string androidAppStoreUrl =
      "https://play.google.com/store/apps/details?id=com.kickshot.game";
  /// Kept for an iOS build; the desktop and Android builds open the Android address.
  std::string iOSAppStoreUrl = "https://apps.apple.com/app/kickshot/id0000000000";

  static void Reflect(engine::TypeBuilder<RateManager>& t);
  void Awake() override;

  /// Opens androidAppStoreUrl in the browser or the store app.
  void rateGame();
};

}  // namespace game
