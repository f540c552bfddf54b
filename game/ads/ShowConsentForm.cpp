/*
 * Wires a button to the consent form and keeps its usable state in step with the consent status.
 * Start adds a click binding that names ShowPrivacyOptionsForm; when the form's callback arrives,
 * it calls UpdatePrivacyButton.
 */
#include "game/ads/ShowConsentForm.h"

#include <optional>

#include "engine/adsdk/Consent.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

namespace ads = engine::ads;

void ShowConsentForm::Reflect(engine::TypeBuilder<ShowConsentForm>& t) {
  t.Field("_privacyButton", &ShowConsentForm::_privacyButton);
  t.Operation("UpdatePrivacyButton", &ShowConsentForm::UpdatePrivacyButton);
  t.Operation("ShowPrivacyOptionsForm", &ShowConsentForm::ShowPrivacyOptionsForm);
}

void ShowConsentForm::Start() {
  engine::Button* button = _privacyButton.Get();
  if (!button) return;
  engine::Binding click;
  click.target = &object();
  // Both names are plain strings: they must match the registered type name and the operation
  // listed in Reflect.
  click.component = "ShowConsentForm";
  click.operation = "ShowPrivacyOptionsForm";
  button->onClick.push_back(std::move(click));
}

void ShowConsentForm::UpdatePrivacyButton() {
  if (engine::Button* button = _privacyButton.Get())
    button->interactable =
        ads::ConsentInformation::GetConsentStatus() == ads::ConsentStatus::Required;
}

void ShowConsentForm::ShowPrivacyOptionsForm() {
  engine::Log::Info("Privacy button: showing the consent form.");
  // The callback holds a handle, not this, because the component may be gone when it runs. An
  // error is logged, and the button is still updated.
  engine::Handle<ShowConsentForm> self(this);
  ads::ConsentForm::LoadAndShowConsentFormIfRequired([self](std::optional<ads::FormError> error) {
    if (error) engine::Log::Error("Privacy options form failed: " + error->message);
    if (ShowConsentForm* form = self.Get()) form->UpdatePrivacyButton();
  });
}

}  // namespace game
