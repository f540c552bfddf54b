#pragma once
// The simulated user-consent component: asks the network whether this user's consent is needed,
// shows the consent dialog (two choices) when it is and has not been given, and forgets the
// answer on Reset. The answer lives as long as the process.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ads {

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;

  /// The text form the game writes into its log.
  std::string ToString() const;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

/// "unknown", "not required", "required", "obtained".
const char* ConsentStatusName(ConsentStatus status);

using ConsentHandler = std::function<void(std::optional<FormError> error)>;

class ConsentInformation {
 public:
  /// Asks whether consent is required; the handler gets an error, or none on success (then
  /// GetConsentStatus() tells the answer).
  static void Update(const ConsentRequestParameters& parameters, ConsentHandler done);
  /// Forgets the stored answer: the next update treats the user as not yet asked.
  static void Reset();
  static ConsentStatus GetConsentStatus();
  /// Ads may be requested: consent was given or is not needed.
  static bool CanRequestAds();
};

class ConsentForm {
 public:
  /// Shows the consent dialog when consent is required and not yet given; the handler is called
  /// once it is answered (or at once when there was nothing to ask), with a form error or none.
  static void LoadAndShowConsentFormIfRequired(ConsentHandler done);
};

}  // namespace engine::ads
