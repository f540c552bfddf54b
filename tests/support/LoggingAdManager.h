#pragma once
// An ad manager that writes each request reaching the ad network into the log, so a test reads
// the order of requests among the game's own lines, and the one call that sets up the ads as the
// first scene of a run does. Header only: it needs the game's ads module, which the engine tests
// do not link.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"

namespace kstest {

class LoggingAdManager : public game::AdmobManager {
 public:
  void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
  void ShowBanner() override { Note("ShowBanner"); }
  void HideBannerAd() override { Note("HideBannerAd"); }
  void ShowMediumBanner() override { Note("ShowMediumBanner"); }
  void HideMediumBannerAd() override { Note("HideMediumBannerAd"); }

  /// The requests logged since the case began, oldest first ("HideBannerAd").
  static std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.text.rfind(kPrefix, 0) == 0) out.push_back(e.text.substr(kPrefix.size()));
    return out;
  }

 private:
  static constexpr std::string_view kPrefix = "ad manager: ";
  static void Note(std::string_view request) {
    engine::Log::Info(std::string(kPrefix) + std::string(request));
  }
};

/// An "Ads" object holding the facade and a `Manager`, started, as the first scene of a run sets
/// them up.
template <typename Manager = LoggingAdManager>
void AddLoggingAds(engine::World& world) {
  engine::Object& ads = world.CreateObject("Ads");
  ads.AddComponent<game::AdController>();
  ads.AddComponent<Manager>();
  world.RunPendingStarts();
}

}  // namespace kstest
