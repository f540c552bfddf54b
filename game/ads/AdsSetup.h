#pragma once
// Makes sure a run has its ads object: the facade, the reward receiver and the manager, copied
// from a template when the scene comes up and no facade exists yet. The intro places that object
// for a fresh start; a run that starts in a later scene (the command line's --scene, a test) gets
// the same object from here, so every level and page reaches the same facade and manager.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AdsSetup : public engine::Component {
 public:
  /// The template of the ads object.
  std::string adsTemplate = "Ads";

  static void Reflect(engine::TypeBuilder<AdsSetup>& t);

  void Awake() override;
};

}  // namespace game
