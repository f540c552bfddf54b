#pragma once
// Holds the address players share; the share button of a scene reads it from here.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ShareManager : public engine::Component {
 public:
  /// The last ShareManager created (empty once it is destroyed).
  static engine::Handle<ShareManager> instance;

  std::string shareURL = "https://play.google.com/store/apps/details?id=com.kickshot.game";

  static void Reflect(engine::TypeBuilder<ShareManager>& t);
  void Awake() override;
};

}  // namespace game
