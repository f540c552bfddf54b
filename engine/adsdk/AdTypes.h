#pragma once
// The values the simulated ads SDK hands to the game: requests, sizes and positions of banners,
// errors, load responses, paid values, rewards, and the events an ad raises.
//
// Sizes are in density-independent units (dp) as a phone SDK counts them; the SDK scales them to
// the screen when it draws (AdsSystem.h says how).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/adsdk/SpinLock.h"

namespace engine::ads {

/// What is asked of the network for one load: nothing (the empty request) or extra key-value
/// parameters such as {"collapsible", "bottom"}.
struct AdRequest {
  std::map<std::string, std::string> extras;

  /// Adds one extra parameter and returns the request, so requests read as one expression.
  AdRequest& AddExtra(std::string key, std::string value) {
    extras[std::move(key)] = std::move(value);
    return *this;
  }
};

enum class Orientation { Landscape, Portrait };

/// A banner's size in dp.
struct AdSize {
  /// A width meaning "the whole screen width", resolved when the size is asked for.
  static constexpr int kFullWidth = -1;

  int width = 320;
  int height = 50;
  bool adaptive = false;

  /// The standard banner, 320 x 50.
  static AdSize Banner() { return {320, 50, false}; }
  /// The medium rectangle, 300 x 250.
  static AdSize MediumRectangle() { return {300, 250, false}; }
  /// The anchored adaptive banner size for an orientation and a width in dp (kFullWidth: the
  /// screen's width in that orientation).
  static AdSize AnchoredAdaptive(Orientation orientation, int width);
  /// The same for the orientation the screen has now.
  static AdSize CurrentOrientationAnchoredAdaptive(int width);

  bool operator==(const AdSize&) const = default;
};

/// Where a banner view sits: centred on an edge, or in a corner.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// "Top", "BottomLeft", ...
const char* AdPositionName(AdPosition position);

/// An error of a load or of opening full-screen content.
struct AdError {
  int code = 0;
  std::string message;
  std::string domain = "com.kickshot.ads";

  /// The text form the game writes into its log.
  std::string ToString() const;
};

/// What the network said about a load that reached it: its response id and the adapter that
/// served it.
struct ResponseInfo {
  std::string responseId;
  std::string adapterClassName;

  std::string ToString() const;
};

/// An error of a load; it carries the network's response when the request reached it.
struct LoadAdError : AdError {
  std::optional<ResponseInfo> responseInfo;

  std::string ToString() const;
};

/// What an ad earned: the value in micros of the currency.
struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
  int64_t value = 0;
  std::string currencyCode;
  Precision precision = Precision::Estimated;
};

/// What a rewarded format grants the user.
struct Reward {
  std::string type;
  double amount = 0;
};

/// One event of an ad: the handlers added to it, called in the order they were added, from the
/// thread the SDK raises its events on (see MobileAds::SetRaiseAdEventsOnMainThread). Adding and
/// raising may happen on different threads.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent& operator+=(Handler handler) {
    std::lock_guard lock(lock_);
    // A new list each time, so that a raise in progress goes on with the one it took.
    auto more = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                          : std::make_shared<std::vector<Handler>>();
    more->push_back(std::move(handler));
    handlers_ = std::move(more);
    return *this;
  }
  void Clear() {
    std::lock_guard lock(lock_);
    handlers_.reset();
  }
  bool empty() const {
    std::lock_guard lock(lock_);
    return !handlers_ || handlers_->empty();
  }
  /// Calls every handler. Used by the SDK. Handlers added or cleared meanwhile (by a handler, or
  /// on another thread) count from the next raise on.
  void Raise(const Args&... args) const {
    std::shared_ptr<const std::vector<Handler>> handlers;
    {
      std::lock_guard lock(lock_);
      handlers = handlers_;
    }
    if (!handlers) return;
    for (const Handler& h : *handlers)
      if (h) h(args...);
  }

 private:
  mutable SpinLock lock_;
  // Added to far less often than raised: a raise takes the list without copying it.
  std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace engine::ads
