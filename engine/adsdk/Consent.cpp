#include "engine/adsdk/Consent.h"

#include "engine/adsdk/SdkCore.h"

namespace engine::ads {

using detail::Core;

std::string FormError::ToString() const {
  return "FormError { Code: " + std::to_string(errorCode) + ", Message: " + message + " }";
}

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "unknown";
    case ConsentStatus::NotRequired:
      return "not required";
    case ConsentStatus::Required:
      return "required";
    case ConsentStatus::Obtained:
      return "obtained";
  }
  return "unknown";
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, ConsentHandler done) {
  Core& core = Core::Get();
  NetworkConfig::Consent consent;
  {
    std::lock_guard lock(core.mutex);
    core.consentRequests.push_back(parameters);
    consent = core.config.consent;
  }
  // The network decides whether this user must be asked: the debug geography is recorded but
  // does not overrule it, so a quiet configuration stays quiet for a manager that asks as if in
  // the EEA.
  core.Schedule(consent.latencyMs, [&core, consent, done] {
    {
      std::lock_guard lock(core.mutex);
      if (!consent.updateError) {
        if (!consent.required)
          core.consentStatus = ConsentStatus::NotRequired;
        else if (core.consentStatus != ConsentStatus::Obtained)
          core.consentStatus = ConsentStatus::Required;
      }
    }
    if (done) done(consent.updateError);
  });
}

void ConsentInformation::Reset() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  core.consentStatus = ConsentStatus::Unknown;
}

ConsentStatus ConsentInformation::GetConsentStatus() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  return core.consentStatus;
}

bool ConsentInformation::CanRequestAds() {
  const ConsentStatus s = GetConsentStatus();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentHandler done) {
  Core& core = Core::Get();
  std::optional<FormError> formError;
  int latency = 0;
  {
    std::lock_guard lock(core.mutex);
    const bool ask = core.consentStatus == ConsentStatus::Required;
    bool asking = false;
    for (const detail::Modal& m : core.modals)
      asking = asking || m.kind == detail::Modal::Kind::Consent;
    if (ask && core.config.consent.formError) {
      // The form failed to load: that takes the network's time. Nothing to ask answers at once.
      formError = core.config.consent.formError;
      latency = core.config.consent.latencyMs;
    } else if (ask && !asking) {
      // The dialog goes up now; the handler hears when the user has answered.
      detail::Modal m;
      m.kind = detail::Modal::Kind::Consent;
      m.consentDone = std::move(done);
      core.modals.push_back(std::move(m));
      core.ShownChanged();
      return;
    }
  }
  core.Schedule(latency, [done, formError] {
    if (done) done(formError);
  });
}

}  // namespace engine::ads
