#pragma once
// Process-wide state (single instances, flags that survive scene loads) registers a reset here so
// that tests can start each case from a fresh process's state.
#include <functional>

namespace engine {

class StaticState {
 public:
  /// Adds a function that puts some static state back to its initial value.
  static void OnReset(std::function<void()> reset);
  /// Runs every registered reset, in registration order, and the engine's own (log, volume...).
  static void ResetAll();
};

}  // namespace engine
