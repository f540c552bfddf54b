#pragma once
// The simulated ad network's behaviour, read from a small JSON object. Every key is optional;
// what is left out is the quiet network (initialisation succeeds with one ready adapter, consent
// is not required, nothing fills, every answer at the next delivery):
//
//   {
//     "initialization": {"latencyMs": 200, "fails": false,
//                        "adapters": [{"name": "...", "state": "Ready", "description": "...",
//                                      "latencyMs": 12}]},
//     "consent": {"required": true, "latencyMs": 300,
//                 "updateError": {"code": 2, "message": "..."},   // or null
//                 "formError": {"code": 5, "message": "..."}},    // or null
//     "banner" | "interstitial" | "rewarded" | "rewardedInterstitial" | "appOpen": {
//       "result": "fill" | "noFill" | "error" | "nothing" | "silent" | [one per load, the last
//       repeating], "error": {"code": 2, "message": "Network error."},   // what "error" answers
//       "latencyMs": 500,
//       "failToOpen": {"code": 1, "message": "..."},         // or null: shows open
//       "paid": {"valueMicros": 1500, "currency": "USD"},    // or null: nothing paid
//       "reward": {"amount": 10, "type": "coins"},           // the rewarded formats
//       "countdownSeconds": 5                                 // the rewarded formats
//     }
//   }
//
// A key the network does not know is a mistake (a misspelt one would silently do nothing).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/adsdk/AdTypes.h"
#include "engine/adsdk/Consent.h"
#include "engine/adsdk/FullScreenAds.h"
#include "engine/adsdk/MobileAds.h"

namespace engine::ads {

struct LoadOutcome {
  // Nothing: the load handler is called with neither an ad nor an error. Silent: the network
  // never answers at all, as a request lost on the way does; a quiet run's log stays clean.
  enum class Kind { Fill, NoFill, Error, Nothing, Silent };
  Kind kind = Kind::NoFill;
  AdError error;  // Error: the configured one; NoFill: the network's "No fill."
};

struct FormatConfig {
  std::vector<LoadOutcome> results{LoadOutcome{}};
  int latencyMs = 0;
  std::optional<AdError> failToOpen;
  std::optional<AdValue> paid;
  Reward reward{"coins", 10};
  double countdownSeconds = 5;
};

struct NetworkConfig {
  struct Initialization {
    bool fails = false;
    int latencyMs = 0;
    InitializationStatus::AdapterMap adapters{
        {"com.kickshot.ads.SimulatedNetwork", {AdapterState::Ready, "Simulated network.", 0}}};
  } initialization;
  struct Consent {
    bool required = false;
    int latencyMs = 0;
    std::optional<FormError> updateError, formError;
  } consent;
  FormatConfig formats[5];  // by AdFormat

  FormatConfig& Of(AdFormat f) { return formats[static_cast<int>(f)]; }
  const FormatConfig& Of(AdFormat f) const { return formats[static_cast<int>(f)]; }

  /// Reads a configuration; nothing, with `problem` naming the JSON path, when it is wrong.
  static std::optional<NetworkConfig> Read(const nlohmann::json& j, std::string* problem);
};

}  // namespace engine::ads
