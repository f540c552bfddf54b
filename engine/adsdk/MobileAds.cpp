/*
 * Starts the simulated SDK and passes its settings and queued actions on to the shared Core.
 * Initialize moves `initPhase` from NotStarted through Starting to Done, collecting handlers on
 * the way and answering them together from one scheduled task. Phase, status and handler list
 * change under `core.mutex`, while the handlers run outside it and may therefore call back into
 * the SDK.
 */
#include "engine/adsdk/MobileAds.h"

#include <optional>

#include "engine/adsdk/SdkCore.h"

namespace engine::ads {

using detail::Core;

const char* AdapterStateName(AdapterState state) {
  return state == AdapterState::Ready ? "Ready" : "NotReady";
}

// Two adapters, A ready with description "ok" and B not ready without one, give `{A: Ready (ok),
// B: NotReady}`; no adapters give `{}`.
std::string InitializationStatus::ToString() const {
  std::string text = "{";
  for (size_t i = 0; i < adapters_.size(); ++i) {
    const auto& [name, status] = adapters_[i];
    if (i > 0) text += ", ";
    text += name + ": " + AdapterStateName(status.initializationState);
    if (!status.description.empty()) text += " (" + status.description + ")";
  }
  return text + "}";
}

void MobileAds::Initialize(std::function<void(std::shared_ptr<const InitializationStatus>)> done) {
  Core& core = Core::Get();
  int latency = 0;
  // The outer optional tells "already done" apart from "still to start", independently of the
  // pointer inside.
  std::optional<std::shared_ptr<const InitializationStatus>> already;
  {
    std::lock_guard lock(core.mutex);
    if (core.initPhase == Core::InitPhase::Done) {
      already = core.initStatus;
    } else {
      // Queued before the phase is checked, so a call made during Starting is answered by the task
      // already scheduled.
      core.initHandlers.push_back(std::move(done));
      if (core.initPhase == Core::InitPhase::Starting) return;
      core.initPhase = Core::InitPhase::Starting;
      latency = core.config.initialization.latencyMs;
    }
  }
  if (already) {
    // Started before: the same answer again.
    core.Schedule(0, [done, status = *already] {
      if (done) done(status);
    });
    return;
  }
  core.Schedule(latency, [&core] {
    std::shared_ptr<const InitializationStatus> status;
    std::vector<std::function<void(std::shared_ptr<const InitializationStatus>)>> handlers;
    {
      std::lock_guard lock(core.mutex);
      // Whether the start fails is read when the answer is due, whereas the latency was read at
      // the call.
      if (!core.config.initialization.fails)
        status = std::make_shared<InitializationStatus>(core.config.initialization.adapters);
      // A failed start leaves the SDK as it was, so the next Initialize tries again.
      core.initPhase = status ? Core::InitPhase::Done : Core::InitPhase::NotStarted;
      core.initStatus = status;
      // Swapping empties the shared list under the lock, so each handler runs once and a handler
      // that calls Initialize again cannot disturb the loop below.
      handlers.swap(core.initHandlers);
    }
    for (auto& h : handlers)
      if (h) h(status);
  });
}

void MobileAds::SetRequestConfiguration(RequestConfiguration configuration) {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  core.requestConfiguration = std::move(configuration);
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  // Returns a copy, so changing it has no effect until it is passed to SetRequestConfiguration.
  return core.requestConfiguration;
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
  Core::Get().eventsOnMain = onMainThread;
}

bool MobileAds::RaiseAdEventsOnMainThread() { return Core::Get().eventsOnMain; }

void MainThreadDispatcher::Enqueue(Task action) { Core::Get().Enqueue(std::move(action)); }

}  // namespace engine::ads
