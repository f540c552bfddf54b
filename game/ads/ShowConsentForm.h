#pragma once
// The privacy button's own component: its click brings the consent form back, and the button is
// only offered while the consent component says the user's consent is required. It goes to the
// consent component directly, so it works on a page with no ad manager.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Button;
}

namespace game {

class ShowConsentForm : public engine::Component {
 public:
  /// The button (scene data); nothing happens without it.
  engine::Handle<engine::Button> _privacyButton;

  static void Reflect(engine::TypeBuilder<ShowConsentForm>& t);

  void Start() override;
  /// Makes the button usable exactly while consent is required.
  void UpdatePrivacyButton();
  /// Shows the consent form where it is required, then brings the button up to date.
  void ShowPrivacyOptionsForm();
};

}  // namespace game
