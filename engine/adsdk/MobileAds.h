#pragma once
// The entry points of the simulated mobile ads SDK: initialisation with its status, the request
// configuration, where ad events are raised, and the main-thread action queue.
//
// Like a phone's SDK, every callback comes from the SDK's own worker thread unless
// SetRaiseAdEventsOnMainThread(true) was called; then they come on the main thread, at the SDK's
// point of the frame (AdsSystem.h). Any of these may be called from any thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/adsdk/Task.h"

namespace engine::ads {

enum class AdapterState { NotReady, Ready };

/// "NotReady" or "Ready": the state's name as the SDK writes it.
const char* AdapterStateName(AdapterState state);

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
  /// Milliseconds the adapter took to start.
  int latency = 0;
};

/// What initialisation found: each mediation adapter with its state, in the network's order.
class InitializationStatus {
 public:
  using AdapterMap = std::vector<std::pair<std::string, AdapterStatus>>;

  explicit InitializationStatus(AdapterMap adapters) : adapters_(std::move(adapters)) {}
  /// Adapter name to status, in order.
  const AdapterMap& getAdapterStatusMap() const { return adapters_; }
  /// One text naming every adapter with its state and description.
  std::string ToString() const;

 private:
  AdapterMap adapters_;
};

/// Applies to every ad request made after it is set.
struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

class MobileAds {
 public:
  /// Starts the SDK. The handler is called once, with the status, or with none (nullptr) when
  /// initialisation failed. A second call while started or starting only adds its handler to the
  /// same answer.
  static void Initialize(std::function<void(std::shared_ptr<const InitializationStatus>)> done);
  static void SetRequestConfiguration(RequestConfiguration configuration);
  static RequestConfiguration GetRequestConfiguration();
  /// From now on (true) the SDK raises every callback (initialisation, loads, ad events, rewards,
  /// consent) on the main thread instead of its worker thread.
  static void SetRaiseAdEventsOnMainThread(bool onMainThread);
  static bool RaiseAdEventsOnMainThread();
};

/// The main-thread action queue: actions run once each, on the main thread, at the SDK's point of
/// the frame after the one they were enqueued in, in the order they were enqueued.
class MainThreadDispatcher {
 public:
  /// Any callable that takes no arguments. Callable from any thread.
  static void Enqueue(Task action);
};

}  // namespace engine::ads
